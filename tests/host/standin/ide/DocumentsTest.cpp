/*
 * Tests the editor side of the application: opening, converting, saving and closing documents, and
 * the events and reports that go with it. Files are real ones in a temporary folder, so results
 * are checked on disk as well as in memory. A listener attached to the application's events notes
 * what it is told in order, and the tests compare that list to prove both what was announced and
 * what was not. Saves and opens that fail go to a separate report callback and leave no event.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "host/api/IApplicationEvents.h"
#include "host/standin/ide/Application.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace qm::host::standin {
namespace {

using namespace platform;

// Records the document events it is told, as "Event path".
class EventLog : public EarlyBound<IApplicationEvents> {
public:
    // In the order they arrived; tests compare the whole list, so an extra or a missing event
    // fails them.
    std::vector<std::string> events;
    HRESULT BeforeBuildStart() override { return S_OK; }
    HRESULT BuildFinish(std::int32_t, std::int32_t) override { return S_OK; }
    HRESULT BeforeApplicationShutDown() override { return S_OK; }
    HRESULT DocumentOpen(IDispatch* d) override { return Note("DocumentOpen", d); }
    HRESULT BeforeDocumentClose(IDispatch* d) override { return Note("BeforeDocumentClose", d); }
    HRESULT DocumentSave(IDispatch* d) override { return Note("DocumentSave", d); }
    HRESULT NewDocument(IDispatch*) override { return S_OK; }
    HRESULT WindowActivate(IDispatch*) override { return S_OK; }
    HRESULT WindowDeactivate(IDispatch*) override { return S_OK; }
    HRESULT WorkspaceOpen() override { return Note("WorkspaceOpen", nullptr); }
    HRESULT WorkspaceClose() override { return Note("WorkspaceClose", nullptr); }
    HRESULT NewWorkspace() override { return Note("NewWorkspace", nullptr); }

private:
    // Adds the file name when the object is a document and only the event's name otherwise, as for
    // the workspace events that pass null. The folder is dropped because it is a temporary one: a
    // save of a.cpp reads "DocumentSave a.cpp".
    HRESULT Note(const char* event, IDispatch* document) {
        std::string entry = event;
        if (auto generic = ComPtr<IDispatch>(document).As<IGenericDocument>()) {
            std::u16string name;
            generic->FullName(&name);
            entry += " " + std::filesystem::path(name).filename().string();
        }
        events.push_back(entry);
        return S_OK;
    }
};

// Every test starts with a new application, a listener already attached to it, and an empty
// folder, so the log holds the test's own events from the first one on.
class DocumentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ide_ = ComObject<IApplication>::Make<Application>();
        log_ = ComObject<IApplicationEvents>::Make<EventLog>();
        DWORD cookie = 0;
        // A fatal failure in SetUp keeps the test body from running, so no test works with a log
        // that hears nothing.
        ASSERT_EQ(ide_->Events().Advise(static_cast<IDispatch*>(log_.Get()), &cookie), S_OK);
    }
    ComPtr<Application> ide_;
    ComPtr<EventLog> log_;
    test::TempDir dir_;
};

TEST_F(DocumentsTest, TabifyAndUntabifyTheLeadingWhiteSpaceOnly) {
    struct Case {
        const char* line;
        const char* tabs;
        const char* spaces;
    };
    // Columns count, not characters. In "\t  \tz" the first tab reaches column 4, the spaces 6 and
    // the second tab 8, which makes two tabs or eight spaces. Six spaces become one tab and two
    // spaces left over. White space after the first other character stays, as do the line ends.
    const Case cases[] = {
        {"        x = 1;\n", "\t\tx = 1;\n", "        x = 1;\n"},
        {"      y\r\n", "\t  y\r\n", "      y\r\n"},
        {"\t  \tz  \t w\n", "\t\tz  \t w\n", "        z  \t w\n"},
        {"  \t", "\t", "    "},
        {"no lead\t\n", "no lead\t\n", "no lead\t\n"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ConvertLeadingWhiteSpace(c.line, true, 4), c.tabs);
        EXPECT_EQ(ConvertLeadingWhiteSpace(c.line, false, 4), c.spaces);
    }
}

TEST_F(DocumentsTest, EditorCommandsConvertSaveAndCloseTheActiveDocument) {
    // Bytes that are not text (not UTF-8, a NUL) come back as they were.
    std::string tail = std::string("\xff") + '\0' + " tail";
    // The first line ends in CR LF and the third in LF alone, so the comparison after the save
    // also shows that line ends are not made uniform.
    auto file = dir_.Write("src/Main.cpp", "int main() {\r\n        return 0;\r\n}\n" + tail);
    ::chmod(file.c_str(), 0640);
    ComPtr<IDispatch> opened;
    // Opened by a spelling in another case, as project files name files.
    std::string lower = dir_.Dir() + "src/main.cpp";
    ASSERT_EQ(ide_->DocumentList().Open(std::u16string(lower.begin(), lower.end()), u"Auto",
                                        u"False", opened.Put()),
              S_OK);
    ASSERT_TRUE(opened);
    // The order counts: the conversion works on what SelectAll marked, and the save has to come
    // before the close to write it.
    for (const char16_t* command : {u"SelectAll", u"SelectionTabify", u"FileSave", u"FileClose"}) {
        EXPECT_EQ(ide_->ExecuteCommand(command), S_OK);
    }
    // Eight leading spaces became two tabs; everything else is byte for byte as written.
    EXPECT_EQ(test::ReadBytes(file), "int main() {\r\n\t\treturn 0;\r\n}\n" + tail);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The save has to keep the permissions of the file, here 0640, even if it is changed to write
    // a new file in place of the old one.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // The events name "Main.cpp" although it was opened as "main.cpp": the document carries the
    // spelling found on disk.
    EXPECT_EQ(log_->events,
              (std::vector<std::string>{"DocumentOpen Main.cpp", "DocumentSave Main.cpp",
                                        "BeforeDocumentClose Main.cpp"}));
    // Starts at -1 so that a call that stores nothing cannot pass for a count of 0.
    std::int32_t count = -1;
    ide_->DocumentList().Count(&count);
    EXPECT_EQ(count, 0);
    // Without a document the editor commands do nothing.
    EXPECT_EQ(ide_->ExecuteCommand(u"SelectionUntabify"), S_OK);
}

TEST_F(DocumentsTest, ListsSavesAllAndClosesAll) {
    auto a = dir_.Write("a.cpp", "    a\n");
    auto b = dir_.Write("b.h", "b\n");
    auto& documents = ide_->DocumentList();
    auto first = documents.OpenFile(a.string());
    auto second = documents.OpenFile(b.string());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(documents.OpenFile(a.string()).Get(), first.Get());  // opened once
    // Asking for an open file again also makes it the active document, although b was opened after
    // it.
    EXPECT_EQ(documents.Active().Get(), first.Get());
    // A missing file and a folder both give a null document.
    EXPECT_FALSE(documents.OpenFile(dir_.Dir() + "missing.cpp"));
    EXPECT_FALSE(documents.OpenFile(dir_.Dir()));
    Variant index(2);
    ComPtr<IDispatch> item;
    // Items count from 1, so 3 is past the two open documents. The first one opened stands second
    // here after it was asked for again: places do not follow the order of first opening.
    ASSERT_EQ(documents.Item(index, item.Put()), S_OK);
    std::u16string name;
    item.As<IGenericDocument>()->FullName(&name);
    EXPECT_EQ(std::filesystem::path(name), a);
    EXPECT_EQ(documents.Item(Variant(3), item.Put()), E_INVALIDARG);
    // Only a number is taken as an index; a text is a wrong type even when it spells a number.
    EXPECT_EQ(documents.Item(Variant(u"1"), item.Put()), DISP_E_TYPEMISMATCH);

    first->SelectAll();
    first->TabifySelection(true);
    // Drops the events of opening, so that only those of the save are compared.
    log_->events.clear();
    ide_->ExecuteCommand(u"FileSaveAll");  // only the changed one is written
    EXPECT_EQ(log_->events, std::vector<std::string>{"DocumentSave a.cpp"});
    EXPECT_EQ(test::ReadBytes(a), "\ta\n");
    ide_->ExecuteCommand(u"WindowCloseAll");
    EXPECT_TRUE(documents.All().empty());
}

TEST_F(DocumentsTest, TheSelectionGivesColumnLineAndText) {
    auto file = dir_.Write("v.cpp", "std::vector<int> items;\n  items.push_back(1);\n");
    auto document = ide_->DocumentList().OpenFile(file.string());
    document->SetCaret(2, 5);
    ComPtr<IDispatch> active;
    ide_->ActiveDocument(active.Put());
    auto text = active.As<ITextDocument>();
    ASSERT_TRUE(text);
    ComPtr<IDispatch> selectionObject;
    text->Selection(selectionObject.Put());
    auto selection = selectionObject.As<ITextSelection>();
    ASSERT_TRUE(selection);
    std::int32_t column = 0;
    selection->CurrentColumn(&column);
    EXPECT_EQ(column, 5);
    std::u16string selected;
    // A caret alone selects nothing, which reads as an empty text and not as the line.
    selection->Text(&selected);
    EXPECT_EQ(selected, u"");
    // The selected line includes its line end, and its leading spaces too.
    selection->SelectLine();
    selection->Text(&selected);
    EXPECT_EQ(selected, u"  items.push_back(1);\n");
}

TEST_F(DocumentsTest, ANewWorkspaceIsWrittenOpenedAndAnnounced) {
    auto old = dir_.Write("old.dsw", "Project: \"a\"=.\\a.dsp - Package Owner=<4>\n");
    Status first = ide_->OpenWorkspace(old.string());
    ASSERT_TRUE(first) << first.Message();
    const std::string made = (dir_.Path() / "made.dsw").string();
    Status fresh = ide_->NewWorkspace(made);
    ASSERT_TRUE(fresh) << fresh.Message();
    // The first workspace is closed before the new one is announced, and the new one is announced
    // by NewWorkspace alone, without a second WorkspaceOpen.
    EXPECT_EQ(log_->events,
              (std::vector<std::string>{"WorkspaceOpen", "WorkspaceClose", "NewWorkspace"}));
    const Workspace* opened = ide_->OpenedWorkspace();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Projects().size(), 0u);
    EXPECT_NE(test::ReadBytes(made).find("Microsoft Developer Studio Workspace File"),
              std::string::npos);
    // A place that cannot be written changes nothing.
    Status refused = ide_->NewWorkspace((dir_.Path() / "no" / "such.dsw").string());
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.Message().find("such.dsw"), std::string::npos);
    // The folder "no" does not exist, so the file cannot be made. The count is still three: the
    // open workspace was not closed for one that could not be written.
    EXPECT_EQ(log_->events.size(), 3u);
}

TEST_F(DocumentsTest, AnEditorsTextReplacesTheContentAndIsSaved) {
    auto path = dir_.Write("edit.cpp", "one\ntwo\nthree\n");
    auto document = ide_->DocumentList().OpenFile(path.string());
    ASSERT_TRUE(document);
    // Puts the caret on the last line, which the shorter text below no longer has.
    document->SetCaret(3, 2);
    document->ReplaceContent("one\ntwo\nthree\n");
    EXPECT_FALSE(document->Modified());  // the same text is no change
    document->ReplaceContent("uno\n");
    EXPECT_TRUE(document->Modified());
    EXPECT_EQ(document->CaretLine(), 1);  // kept inside the text
    ASSERT_TRUE(ide_->DocumentList().Save(document));
    EXPECT_EQ(test::ReadBytes(path.string()), "uno\n");
}

// A refused save and a failed open are reported with their reason, and the
// save fails with it, the path in front.
TEST_F(DocumentsTest, ARefusedSaveOrOpenCarriesItsReason) {
    // Gathers the failures in the order they are reported: the save first, the open second.
    std::vector<DocumentReport> reports;
    ide_->DocumentList().SetReport(
        [&](const DocumentReport& report) { reports.push_back(report); });
    auto path = dir_.Write("kept.cpp", "one\n");
    auto document = ide_->DocumentList().OpenFile(path.string());
    ASSERT_TRUE(document);
    ::chmod(path.c_str(), 0444);
    // The file was made read-only after it was opened, so changing the document still works and
    // only the save meets the refusal.
    document->ReplaceContent("two\n");
    Status saved = ide_->DocumentList().Save(document);
    EXPECT_FALSE(saved);
    // The system's error number survives in the Status, so a caller can tell the reasons apart
    // without reading the message.
    EXPECT_EQ(saved.Code(), EACCES);
    EXPECT_EQ(saved.Message(), path.string() + ": Permission denied");
    EXPECT_FALSE(ide_->DocumentList().OpenFile(dir_.Dir() + "none.cpp"));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].kind, DocumentReport::Kind::SaveFailed);
    EXPECT_EQ(reports[0].status.Code(), EACCES);
    EXPECT_EQ(reports[1].kind, DocumentReport::Kind::OpenFailed);
    EXPECT_EQ(reports[1].status.Code(), ENOENT);
    EXPECT_EQ(test::ReadBytes(path.string()), "one\n");
    // Neither failure shows up as an event: there is no DocumentSave for kept.cpp and no
    // DocumentOpen for none.cpp.
    EXPECT_EQ(log_->events, (std::vector<std::string>{"DocumentOpen kept.cpp"}));
}

}  // namespace
}  // namespace qm::host::standin
