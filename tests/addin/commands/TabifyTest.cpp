/*
 * Runs the commands that convert leading white space to tabs and back over a whole workspace, and
 * checks the bytes on disk, the documents left open and the reports the document list makes. The
 * command parses the workspace to learn its files, saves and closes the open documents, converts
 * the files in path order and reopens the documents. SetUp collects the reports in reports_, which
 * shows what was written and what was refused. The later tests break one step at a time: a file
 * that cannot be written, an open window that is no document, no workspace, and a parse that runs
 * out of time.
 */
#include <sys/stat.h>

#include <filesystem>

#include "CommandsFixture.h"
#include "host/standin/ide/EarlyBound.h"
#include "support/FileBytes.h"

namespace qm::test {
namespace {

using namespace platform;
using host::standin::DocumentReport;

// Every byte but the leading white space of each line.
std::string WithoutLeadingWhiteSpace(const std::string& bytes) {
    // A line feed alone starts a new line; a carriage return counts as content. For example "  a
    // b\n\tc" becomes "a b\nc", and a line of five spaces shrinks to its line feed.
    std::string rest;
    bool leading = true;
    for (char c : bytes) {
        if (leading && (c == ' ' || c == '\t')) {
            continue;
        }
        leading = c == '\n';
        rest += c;
    }
    return rest;
}

// An open window that is not a document (a resource editor, say).
class WindowItem : public host::standin::EarlyBound<IDispatch> {};

// The IDE's documents with such a window second in the collection.
class DocumentsWithWindow : public host::standin::EarlyBound<host::IDocuments> {
public:
    explicit DocumentsWithWindow(ComPtr<host::standin::Documents> documents)
        : documents_(std::move(documents)) {}
    HRESULT Count(std::int32_t* count) override {
        documents_->Count(count);
        *count += 1;
        return S_OK;
    }
    HRESULT Item(const VARIANT& index, IDispatch** item) override {
        // Indices start at 1. With documents A and B the collection answers 1 with A, 2 with the
        // window and 3 with B, which is number 2 in the real list. Detach hands the new window's
        // reference to the caller.
        if (index.lVal == 2) {
            *item = ComObject<IDispatch>::Make<WindowItem>().Detach();
            return S_OK;
        }
        return documents_->Item(Variant(index.lVal > 2 ? index.lVal - 1 : index.lVal), item);
    }
    HRESULT Open(std::u16string_view path, std::u16string_view type, std::u16string_view readOnly,
                 IDispatch** document) override {
        return documents_->Open(path, type, readOnly, document);
    }

private:
    ComPtr<host::standin::Documents> documents_;
};

class TabifyTest : public CommandsFixture {
protected:
    void SetUp() override {
        CommandsFixture::SetUp();
        ide_->DocumentList().SetReport(
            [this](const DocumentReport& report) { reports_.push_back(report); });
    }
    // Keeps the order of the reports, so a test can check the order of conversion as well as the
    // set of files.
    std::vector<std::string> Written() const {
        std::vector<std::string> paths;
        for (const auto& report : reports_) {
            if (report.kind == DocumentReport::Kind::Written) {
                paths.push_back(report.path);
            }
        }
        return paths;
    }
    std::vector<std::string> OpenPaths() {
        std::vector<std::string> paths;
        for (const auto& document : ide_->DocumentList().All()) {
            paths.push_back(document->Path());
        }
        return paths;
    }
    std::vector<DocumentReport> reports_;
};

TEST_F(TabifyTest, ConvertsEveryFileInPathOrderAndReopensTheOpenDocuments) {
    // Listed out of order in the project: converted in path order.
    OpenWorkspace(
        {{"app", {{"c.cpp", "        c();\n"}, {"a.cpp", "    a();\n"}, {"b.h", "\tb;\n"}}}});
    // Open in the IDE but in no project: it is closed and reopened with the others, yet its eight
    // spaces must survive.
    auto notes = dir_.Write("notes.txt", "        free text\n");
    auto opened = ide_->DocumentList().OpenFile(notes.string());
    ASSERT_TRUE(opened);
    auto a = ide_->DocumentList().OpenFile(PathOf("app", "a.cpp"));
    const std::vector<std::string> before = OpenPaths();

    EXPECT_EQ(Commands().TabifyAllInProject(), S_OK);
    // A tab stands for four columns: four spaces become one tab, and the eight of c.cpp become
    // two.
    EXPECT_EQ(test::ReadBytes(PathOf("app", "a.cpp")), "\ta();\n");
    EXPECT_EQ(test::ReadBytes(PathOf("app", "b.h")), "\tb;\n");  // already tabs: not written
    EXPECT_EQ(test::ReadBytes(PathOf("app", "c.cpp")), "\t\tc();\n");
    EXPECT_EQ(test::ReadBytes(notes.string()), "        free text\n");  // not of the workspace
    EXPECT_EQ(Written(),
              (std::vector<std::string>{PathOf("app", "a.cpp"), PathOf("app", "c.cpp")}));
    EXPECT_EQ(OpenPaths(), before);

    // Drops the two writes of the first command, so the count below covers the second one only.
    reports_.clear();
    EXPECT_EQ(Commands().UnTabifyAllInProject(), S_OK);
    EXPECT_EQ(test::ReadBytes(PathOf("app", "a.cpp")), "    a();\n");
    EXPECT_EQ(test::ReadBytes(PathOf("app", "b.h")), "    b;\n");
    EXPECT_EQ(test::ReadBytes(PathOf("app", "c.cpp")), "        c();\n");
    // b.h is written this time, since its tab turns into four spaces.
    EXPECT_EQ(Written().size(), 3u);
    EXPECT_EQ(OpenPaths(), before);
}

TEST_F(TabifyTest, AFirstProjectWithoutFilesDoesNotStopTheWalk) {
    // "aaa" is the first project and has nothing to convert; the walk has to get past it to x.cpp.
    OpenWorkspace({{"aaa", {}}, {"bbb", {{"x.cpp", "    x;\n"}}}});
    EXPECT_EQ(Commands().TabifyAllInProject(), S_OK);
    EXPECT_EQ(test::ReadBytes(PathOf("bbb", "x.cpp")), "\tx;\n");
}

TEST_F(TabifyTest, OnlyLeadingWhiteSpaceChangesAndUntabifyGivesTheFileBack) {
    const std::string longLine(9000, 'x');
    // Mixes both line endings, tabs inside a line, a line of blanks, bytes that are not UTF-8, a
    // nul, a very long line and a last line without an end. The nul line gives its length of 13,
    // because a plain literal would end at the nul. No line starts with a tab: such a tab would
    // come back as spaces, and the round trip could not restore the file.
    const std::string original = std::string("int a;\r\n") + "    crlf();\r\n" + "        lf();\n" +
                                 "  two\tinner  tabs\n" + "     \n" + "\xff\xfe  bytes\n" +
                                 std::string("    nul\0here\n", 13) + "    " + longLine + "\n" +
                                 "      no end";
    OpenWorkspace({{"app", {{"mixed.cpp", original}}}});
    const std::string path = PathOf("app", "mixed.cpp");
    EXPECT_EQ(Commands().TabifyAllInProject(), S_OK);
    const std::string tabbed = test::ReadBytes(path);
    // Without this check a command that did nothing would pass the two comparisons with the
    // original.
    EXPECT_NE(tabbed, original);
    EXPECT_EQ(WithoutLeadingWhiteSpace(tabbed), WithoutLeadingWhiteSpace(original));
    EXPECT_NE(tabbed.find("\t\tlf();\n"), std::string::npos);
    EXPECT_NE(tabbed.find("\tcrlf();\r\n"), std::string::npos);
    EXPECT_EQ(Commands().UnTabifyAllInProject(), S_OK);
    EXPECT_EQ(test::ReadBytes(path), original);
}

TEST_F(TabifyTest, AReadOnlyOrVanishedFileIsSkippedAndTheWalkGoesOn) {
    OpenWorkspace({{"app", {{"a.cpp", "    a;\n"}, {"b.cpp", "    b;\n"}, {"c.cpp", "    c;\n"}}}});
    ::chmod(PathOf("app", "a.cpp").c_str(), 0444);
    // Parsed first, then removed, as a file deleted while the IDE runs.
    EXPECT_EQ(View(""), S_FALSE);
    // The parse has to end before b.cpp is removed; otherwise it might never see the file, and the
    // walk would have no vanished file to skip.
    State().ParseThread().Wait(kInfinite);
    std::filesystem::remove(PathOf("app", "b.cpp"));
    EXPECT_EQ(Commands().TabifyAllInProject(), S_OK);
    EXPECT_EQ(test::ReadBytes(PathOf("app", "a.cpp")), "    a;\n");
    EXPECT_FALSE(std::filesystem::exists(PathOf("app", "b.cpp")));
    EXPECT_EQ(test::ReadBytes(PathOf("app", "c.cpp")), "\tc;\n");
    // The read-only file must keep its mode too: the walk may not make it writable in order to
    // convert it.
    struct stat st {};
    ASSERT_EQ(::stat(PathOf("app", "a.cpp").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    // Whatever is not a write counts as refused here. The order is that of the walk, so a.cpp
    // comes before b.cpp.
    std::vector<std::string> refused;
    for (const auto& report : reports_) {
        if (report.kind != DocumentReport::Kind::Written) {
            refused.push_back(report.path);
        }
    }
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0], PathOf("app", "a.cpp"));
    EXPECT_NE(refused[1].find("b.cpp"), std::string::npos);
}

TEST_F(TabifyTest, AnItemThatIsNoDocumentEndsTheListOfDocumentsToReopen) {
    OpenWorkspace({{"app", {{"a.cpp", "    a;\n"}}}});
    auto first = dir_.Write("first.cpp", "first\n");
    auto second = dir_.Write("second.cpp", "second\n");
    ASSERT_TRUE(ide_->DocumentList().OpenFile(first.string()));
    ASSERT_TRUE(ide_->DocumentList().OpenFile(second.string()));
    // Replaces the collection the command works with, so it sees first.cpp, the window, then
    // second.cpp.
    Commands().DocumentsCache() = ComObject<host::IDocuments>::Make<DocumentsWithWindow>(
        ComPtr<host::standin::Documents>(&ide_->DocumentList()));
    EXPECT_EQ(Commands().TabifyAllInProject(), S_OK);
    EXPECT_EQ(test::ReadBytes(PathOf("app", "a.cpp")), "\ta;\n");
    // The listing stopped at the window: the document after it stays closed.
    EXPECT_EQ(OpenPaths(), std::vector<std::string>{first.string()});
}

TEST_F(TabifyTest, WithoutAWorkspaceTheDocumentsAreSavedClosedAndReopened) {
    auto notes = dir_.Write("notes.cpp", "    n;\n");
    auto document = ide_->DocumentList().OpenFile(notes.string());
    ASSERT_TRUE(document);
    document->SelectAll();
    // Changes the document in memory only; the file keeps its four spaces until something saves
    // it. With no workspace there is nothing to convert, so a tab on disk can only come from that
    // save.
    document->TabifySelection(true);  // an unsaved edit
    EXPECT_EQ(Commands().TabifyAllInProject(), S_OK);
    EXPECT_EQ(test::ReadBytes(notes.string()), "\tn;\n");  // saved by "FileSaveAll"
    EXPECT_EQ(OpenPaths(), std::vector<std::string>{notes.string()});
}

TEST_F(TabifyTest, AParseBeyondTheParseTimeIsStoppedAndNothingIsConverted) {
    OpenWorkspace({{"app", {{"a.cpp", "    a;\n"}}}});
    // The unsaved edit is a probe: if the command saved the open documents before giving up,
    // notes.cpp would hold a tab on disk.
    auto notes = dir_.Write("notes.cpp", "    n;\n");
    auto document = ide_->DocumentList().OpenFile(notes.string());
    ASSERT_TRUE(document);
    document->SelectAll();
    document->TabifySelection(true);  // an unsaved edit
    const std::vector<std::string> before = OpenPaths();
    // The parse stays at the gate until it is asked to stop: the test never
    // opens it.
    auto gate = std::make_shared<Gate>();
    GateParses(gate);
    Commands().Settings().SetInt(options::Keys::kParseTime, 1);
    // Running out of time still returns S_OK, so only the state and the files tell this outcome
    // from a finished conversion.
    EXPECT_EQ(Commands().TabifyAllInProject(), S_OK);
    // The parse was held (still running) when the time ran out, and was
    // asked to stop: only the stop opens this gate.
    EXPECT_TRUE(gate->WasHeld());
    EXPECT_TRUE(gate->IsOpen());
    // Gave up before touching the IDE: nothing saved, closed or converted.
    EXPECT_EQ(test::ReadBytes(PathOf("app", "a.cpp")), "    a;\n");
    EXPECT_EQ(test::ReadBytes(notes.string()), "    n;\n");
    EXPECT_TRUE(reports_.empty());
    EXPECT_EQ(OpenPaths(), before);
    // The partial database is gone, so the next command parses anew and
    // converts every file.
    EXPECT_FALSE(State().ParseStarted());
    EXPECT_FALSE(State().Database());
    // Clears the database factory and allows ample time, so that the second command can run its
    // parse to the end.
    State().SetDatabaseFactory({});
    Commands().Settings().SetInt(options::Keys::kParseTime, 600000);
    EXPECT_EQ(Commands().TabifyAllInProject(), S_OK);
    EXPECT_EQ(test::ReadBytes(PathOf("app", "a.cpp")), "\ta;\n");
}

}  // namespace
}  // namespace qm::test
