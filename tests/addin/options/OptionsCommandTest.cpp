/*
 * Drives the options command of the loaded add-in module from the registry to the closed sheet.
 * Load registers the add-in, opens a workspace and connects it; Options then runs the command
 * while a modal hook plays the user. The tests look at results from outside: control texts,
 * registry values, and the log file's descriptor in this process. Settings are checked in the
 * registry after the add-in is unloaded, and findings are checked by changing the source between
 * two sheets.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "ModuleFixture.h"
#include "platform/registry/RegistryText.h"
#include "platform/win/Geometry.h"
#include "platform/win/ModalHook.h"
#include "platform/win/PropertySheet.h"
#include "platform/win/UserInput.h"

namespace qm::test {
namespace {

using namespace platform;
using host::standin::AddInLoader;

constexpr char kSettings[] = "SOFTWARE\\Penwright\\Quilldesk Add-in";
// In page order: the captions gathered from the sheet are compared with this list as a whole.
const std::vector<std::string> kCaptions = {"Workspace", "Quill Keywords", "Sorting", "STL Debug",
                                            "Updates",   "Bug Report",     "About"};
// The values are page indexes passed to SetActivePage and GetPage, so they must keep the order of
// kCaptions.
enum Page { kWorkspace, kKeywords, kSorting, kStlDebug, kUpdates, kBugReport, kAbout };

class OptionsCommandTest : public ModuleFixture {
protected:
    void SetUp() override {
        ModuleFixture::SetUp();
        ::setenv("QUILLMARK_LOG", LogPath().c_str(), 1);
        dir_.Write("ws/app.dsp", "SOURCE=.\\main.cpp\nSOURCE=.\\main.h\n");
        dir_.Write("ws/main.cpp", "// NOTE: one\n// NOTE: two\n");
        dir_.Write("ws/main.h", "int h;\n");
    }
    void TearDown() override {
        // The loader goes first, while the log's environment variable and the base fixture's IDE
        // are still there.
        loader_.reset();
        ::unsetenv("QUILLMARK_LOG");
        ModuleFixture::TearDown();
    }
    std::string LogPath() const { return dir_.Dir() + "quillmark.log"; }
    void Load(const std::string& workspace = "ws/app.dsp") {
        // Registration has to come before LoadEnabled, which would otherwise find no add-in to
        // load.
        RegisterAndEnable();
        Status opened = ide_->OpenWorkspace(dir_.Dir() + workspace);
        ASSERT_TRUE(opened) << opened.Message();
        loader_ = std::make_unique<AddInLoader>(*ide_);
        ASSERT_TRUE(loader_->LoadEnabled().empty());
    }
    // Runs the command with `act` as the user of the sheet, which then
    // closes with `closer`; false when no sheet was shown.
    bool Options(const std::function<void(ModalRequest&)>& act, int closer = IDOK) {
        bool shown = false;
        ScopedModalHook hook([&](ModalRequest& request) {
            // A modal window of another kind is neither acted on nor counted as the sheet.
            if (request.kind != ModalKind::PropertySheet) {
                return;
            }
            shown = true;
            act(request);
            UserClick(request.window, closer);
        });
        // The sheet is modal, so the hook has run by the time this returns; that is why it may
        // capture locals by reference.
        EXPECT_EQ(ide_->ExecuteCommand(u"OptionsForParsing"), S_OK);
        return shown;
    }
    static HWND PageWindow(ModalRequest& sheet, int index) {
        // Activated first because a property sheet creates a page's window when the page is first
        // shown.
        EXPECT_TRUE(sheet.sheet->SetActivePage(index));
        return sheet.sheet->GetPage(index)->Handle();
    }
    // Whether this process holds the log file open.
    bool LogOpen() const {
        // The module runs in this process, so a log it holds open appears here as a link to the
        // file's path.
        for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code error;
            // A descriptor may vanish during the loop; the failed read then gives an empty path,
            // which matches nothing, instead of throwing.
            if (std::filesystem::read_symlink(fd.path(), error) == LogPath()) {
                return true;
            }
        }
        return false;
    }
    std::unique_ptr<AddInLoader> loader_;
};

TEST_F(OptionsCommandTest, TheSheetShowsTheSevenPagesInOrderOnTheParsedWorkspace) {
    Load();
    std::vector<std::string> captions;
    // Starts as true, so the later check for false passes only if the hook ran and found modeless
    // windows disabled.
    bool modeless = true;
    EXPECT_TRUE(Options([&](ModalRequest& sheet) {
        EXPECT_EQ(GetWindowText(sheet.window), "Add-on options dialog...");
        EXPECT_EQ(sheet.sheet->GetActiveIndex(), 0);
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(sheet.window, ID_APPLY_NOW)));
        for (int i = 0; i < sheet.sheet->GetPageCount(); ++i) {
            captions.push_back(sheet.sheet->GetPage(i)->Caption());
        }
        modeless = ide_->ModelessEnabled();
        HWND workspace = PageWindow(sheet, kWorkspace);
        // The workspace has one project, two source files and two NOTE comments. Control 238
        // follows the comments: it shows 1 below, once main.cpp has a single one.
        EXPECT_EQ(GetWindowText(GetDlgItem(workspace, 257)), "1");
        EXPECT_EQ(GetWindowText(GetDlgItem(workspace, 231)), "2");
        EXPECT_EQ(GetWindowText(GetDlgItem(workspace, 238)), "2");
        HWND about = PageWindow(sheet, kAbout);
        EXPECT_EQ(GetWindowText(GetDlgItem(about, 278)), "version 1.2.3.0");
    }));
    EXPECT_EQ(captions, kCaptions);
    EXPECT_FALSE(modeless);
    EXPECT_TRUE(ide_->ModelessEnabled());
    // The database went with the sheet: the next Options parses anew.
    dir_.Write("ws/main.cpp", "// NOTE: only one\n");
    EXPECT_TRUE(Options([&](ModalRequest& sheet) {
        EXPECT_EQ(GetWindowText(GetDlgItem(PageWindow(sheet, kWorkspace), 238)), "1");
    }));
}

// The sheet is left with Cancel, yet both edits must survive: the typed time as "15000" and the
// clicked box as "1".
TEST_F(OptionsCommandTest, CancelStillSavesTheOpenedPagesAndTheStoreReachesTheRegistryAtUnload) {
    Load();
    EXPECT_TRUE(Options(
        [&](ModalRequest& sheet) {
            HWND sorting = PageWindow(sheet, kSorting);
            EXPECT_TRUE(UserType(sorting, 253, "15000"));
            EXPECT_TRUE(UserClick(PageWindow(sheet, kWorkspace), 280));
        },
        IDCANCEL));
    // The registry is read after this because unloading is what writes the store out.
    loader_->UnloadAll();
    EXPECT_EQ(
        RegGetText(HKEY_CURRENT_USER, std::string(kSettings) + "\\sorting_optdlg", "parsetime"),
        "15000");
    EXPECT_EQ(
        RegGetText(HKEY_CURRENT_USER, std::string(kSettings) + "\\workspace_optdlg", "activeonly"),
        "1");
}

TEST_F(OptionsCommandTest, TheLoggingSwitchOpensAndClosesTheLogWhenTheSheetCloses) {
    Load();
    EXPECT_FALSE(LogOpen());
    bool openWhileShown = true;
    EXPECT_TRUE(Options([&](ModalRequest& sheet) {
        EXPECT_TRUE(UserClick(PageWindow(sheet, kBugReport), 250));
        // Read while the sheet is still up: the click alone must not open the log, closing the
        // sheet does.
        openWhileShown = LogOpen();
    }));
    EXPECT_FALSE(openWhileShown);
    EXPECT_TRUE(LogOpen());
    EXPECT_TRUE(std::filesystem::exists(LogPath()));
    // A sheet closed without the page shown leaves the log as it is.
    EXPECT_TRUE(Options([](ModalRequest&) {}));
    EXPECT_TRUE(LogOpen());
    // The switch is on by now, so the same click turns it off and closing the sheet closes the
    // log.
    EXPECT_TRUE(Options(
        [&](ModalRequest& sheet) { EXPECT_TRUE(UserClick(PageWindow(sheet, kBugReport), 250)); }));
    EXPECT_FALSE(LogOpen());
}

TEST_F(OptionsCommandTest, EitherWayTheSheetClosesTheNextCommandParsesAnew) {
    Load();
    // Each sheet counts the findings of the file as it is when the sheet
    // opens, so none may see a database an earlier sheet kept.
    const int closers[] = {IDCANCEL, IDOK, IDCANCEL};
    // Grows by one comment a round, so the sheets must show 1, 2 and 3. A database kept from the
    // first round would still show 1 in the second.
    std::string notes;
    for (int i = 0; i < static_cast<int>(std::size(closers)); ++i) {
        SCOPED_TRACE(i);
        notes += "// NOTE: " + std::to_string(i) + "\n";
        dir_.Write("ws/main.cpp", notes);
        EXPECT_TRUE(Options(
            [&](ModalRequest& sheet) {
                EXPECT_EQ(GetWindowText(GetDlgItem(PageWindow(sheet, kWorkspace), 238)),
                          std::to_string(i + 1));
            },
            closers[i]));
    }
}

TEST_F(OptionsCommandTest, WithLoggingOnTheLogOpensWhenTheAddInConnects) {
    // Set before Load, since the setting must be there when the add-in connects. The value lies
    // under update_optdlg, although the switch is on the Bug Report page.
    RegSetText(HKEY_CURRENT_USER, std::string(kSettings) + "\\update_optdlg", "activelog", "1");
    // Shows that the file found after Load was created by connecting.
    ASSERT_FALSE(std::filesystem::exists(LogPath()));
    Load();
    EXPECT_TRUE(LogOpen());
    EXPECT_TRUE(std::filesystem::exists(LogPath()));
    loader_->UnloadAll();
    EXPECT_FALSE(LogOpen());
}

}  // namespace
}  // namespace qm::test
