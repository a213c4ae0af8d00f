/*
 * Runs property sheets modally and checks when their pages are created, validated and saved.
 * DoModal does not return until the sheet is done, so a ScopedModalHook plays the user from inside
 * the call. Typed text stays in the edit control until a data exchange moves it into the page's
 * `value`. The pages share the fixture's log, which therefore shows the order of events across
 * pages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/DataExchange.h"
#include "platform/win/Geometry.h"
#include "platform/win/ModalHook.h"
#include "platform/win/PropertySheet.h"
#include "platform/win/UserInput.h"
#include "res/embed/Resources.h"

namespace qm::platform {
namespace {

// A page that writes its life into a shared log and keeps one number
// (edit 253 of the Sorting template, 10000..100000).
class LoggingPage : public PropertyPage {
public:
    LoggingPage(int id, std::vector<std::string>& log) : PropertyPage(id), log_(log) {}
    int value = 10000;

protected:
    bool OnInitDialog() override {
        log_.push_back("init " + Caption());
        return PropertyPage::OnInitDialog();
    }
    // Only template 109 has a field to exchange, so the other pages keep 10000. The range check
    // comes after DDX_Text because it tests the value just read.
    void DoDataExchange(DataExchange& dx) override {
        if (TemplateId() == 109) {
            DDX_Text(dx, 253, value);
            DDV_MinMaxInt(dx, value, 10000, 100000);
        }
    }
    // Reads the controls one last time while they still exist, then logs. This runs whichever
    // button closed the sheet, so Cancel saves as well.
    void OnDestroy() override {
        UpdateData(true);
        log_.push_back("save " + Caption() + " " + std::to_string(value));
    }

private:
    std::vector<std::string>& log_;
};

class PropertySheetTest : public ::testing::Test {
protected:
    void SetUp() override { res::Install(); }
    // Declared before the pages, which take a reference to it when they are constructed.
    std::vector<std::string> log;
    LoggingPage workspace{112, log};
    LoggingPage keywords{108, log};
    LoggingPage sorting{109, log};
};

TEST_F(PropertySheetTest, PagesAreMadeWhenFirstShownAndAllSaveWhenTheSheetCloses) {
    PropertySheet sheet("Add-on options dialog...");
    for (auto* page : {&workspace, &keywords, &sorting}) {
        sheet.AddPage(page);
    }
    // Both buttons must give the same log. The second round reuses the same sheet and pages, whose
    // windows are made anew.
    for (int closer : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(closer);
        log.clear();
        ScopedModalHook hook([&](ModalRequest& request) {
            // A failed ASSERT leaves only this lambda, not the whole test.
            ASSERT_EQ(request.kind, ModalKind::PropertySheet);
            EXPECT_EQ(GetWindowText(request.window), "Add-on options dialog...");
            EXPECT_EQ(request.sheet->GetActiveIndex(), 0);
            EXPECT_TRUE(IsWindowVisible(workspace.Handle()));
            EXPECT_FALSE(keywords.Handle());                  // never shown yet
            EXPECT_EQ(keywords.Caption(), "Quill Keywords");  // its tab shows it all the same
            EXPECT_TRUE(PropertySheet::FromHandle(request.window) == request.sheet);
            // Jumps from page 0 straight to page 2, so the Keywords page never gets a window and
            // neither an init nor a save line.
            EXPECT_TRUE(UserSelectPage(request.window, 2));
            EXPECT_FALSE(IsWindowVisible(workspace.Handle()));
            EXPECT_TRUE(UserType(sorting.Handle(), 253, "20000"));
            EXPECT_TRUE(UserClick(request.window, closer));
        });
        EXPECT_EQ(sheet.DoModal(), closer);
        EXPECT_EQ(log, (std::vector<std::string>{"init Workspace", "init Sorting",
                                                 "save Workspace 10000", "save Sorting 20000"}));
        EXPECT_FALSE(workspace.Handle());
        EXPECT_FALSE(sorting.Handle());
        EXPECT_FALSE(sheet.Handle());
    }
}

TEST_F(PropertySheetTest, ARefusedValueKeepsTheSheetOpenOnItsPage) {
    PropertySheet sheet("Options");
    sheet.AddPage(&sorting);
    sheet.AddPage(&keywords);
    std::vector<std::string> boxes;
    ScopedModalHook hook([&](ModalRequest& request) {
        // The box raised for a refused value calls this same hook again while the sheet's own
        // request is still being handled, so the kind must be tested first.
        if (request.kind == ModalKind::MessageBox) {
            boxes.push_back(request.text);
            return;
        }
        HWND window = request.window;
        // 5 is below 10000, so OK is refused and the first box appears.
        UserType(sorting.Handle(), 253, "5");
        UserClick(window, IDOK);
        EXPECT_TRUE(window.IsWindow());
        EXPECT_FALSE(request.sheet->SetActivePage(1));  // nor may the page be left
        EXPECT_EQ(request.sheet->GetActiveIndex(), 0);
        UserType(sorting.Handle(), 253, "30000");
        UserClick(window, IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // One box for the refused OK and one for the refused page change; 30000 then passes without
    // another.
    EXPECT_EQ(boxes,
              (std::vector<std::string>{"Please enter an integer between 10000 and 100000.",
                                        "Please enter an integer between 10000 and 100000."}));
    EXPECT_EQ(sorting.value, 30000);
    EXPECT_EQ(log.back(), "save Sorting 30000");
}

TEST_F(PropertySheetTest, TheHelpButtonShowsForPagesWithTheHelpFlag) {
    PropertySheet sheet("Options");
    sheet.SetHasHelpFlag(true);
    workspace.SetHasHelpFlag(true);
    sheet.AddPage(&workspace);
    sheet.AddPage(&keywords);
    std::vector<bool> shown;
    ScopedModalHook hook([&](ModalRequest& request) {
        HWND help = GetDlgItem(request.window, IDHELP);
        shown.push_back(IsWindowVisible(help));
        request.sheet->SetActivePage(1);
        shown.push_back(IsWindowVisible(help));
    });
    // The hook returns without pressing a button, and the sheet then ends as cancelled.
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // The sheet has the flag throughout, so the change comes from the pages: Workspace has it,
    // Keywords does not.
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace qm::platform
