/*
 * Drives the bug report page, and the about page beside it, through a simulated user in a modal
 * sheet. Add-in names go in through the constructors, and the tests read back what the controls
 * show, which mail URL is opened and what the settings store holds once the sheet has closed.
 * Sending is confirmed through a future, because the click returns without waiting for the result.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "PageFixture.h"
#include "options/pages/CShtAbout.h"
#include "options/pages/CShtBugReport.h"
#include "platform/win/Button.h"
#include "platform/win/ListBox.h"
#include "support/RecordingUrlHandler.h"

namespace qm::options {
namespace {

using namespace platform;
using Page = CShtBugReport;

// Deliberately not in alphabetical order, so that a sorted list can be told from one in the given
// order.
const std::vector<std::string> kAddins = {"Beta.Addin.1", "Alpha", "Gamma.x"};

class BugReportPageTest : public PageFixture {
protected:
    // store_ is a member of the base class, so it is constructed before page_ and outlives it.
    Page page_{&store_, kAddins};
};

// A name is cut at its first dot and followed by "; ", so "A.DSAddIn.1" gives "A; ". With no
// add-ins the fixed opening text remains.
TEST_F(BugReportPageTest, TheDescriptionNamesTheAddinsInListOrder) {
    Page two(&store_, {"A.DSAddIn.1", "B"});
    Show({&two}, [&](ModalRequest&) {
        EXPECT_EQ(TextOf(two, Page::kDescriptionEdit), "Installed in system add-on's : A; B; ");
    });
    Page none(&store_, {});
    Show({&none}, [&](ModalRequest&) {
        EXPECT_EQ(TextOf(none, Page::kDescriptionEdit), "Installed in system add-on's : ");
    });
}

TEST_F(BugReportPageTest, SendReportOpensTheMailWithTheTitleEncodedAndStaysOpen) {
    test::RecordingUrlHandler handler;
    store_.SetString(options::Keys::kSupportMail, "bugs@example.invalid");
    const struct {
        const char* title;
        const char* subject;
    } cases[] = {
        {"crash on save", "subject=[bug%20report]%20crash%20on%20save&body="},
        {"", "subject=[bug%20report]%20&body="},
        {"a&cc=x@y", "subject=[bug%20report]%20a%26cc%3Dx%40y&body="},
    };
    // In the last title, & = and @ must become %26, %3D and %40; a bare "&cc=" would end the
    // subject and start another mail field.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Page page(&store_, {"A"});
        auto waiter = test::RecordingUrlHandler::Wait();
        // Has to be set before Show, since the click inside the callback starts the send.
        page.shellReport = waiter.done;
        Show({&page}, [&](ModalRequest& sheet) {
            EXPECT_TRUE(UserType(page.Handle(), Page::kTitleEdit, c.title));
            EXPECT_TRUE(UserType(page.Handle(), Page::kDescriptionEdit, "line one\nline two"));
            EXPECT_TRUE(UserClick(page.Handle(), Page::kSendButton));
            EXPECT_TRUE(sheet.window.IsWindow());
            // The wait is bounded so that a lost report fails the test instead of hanging it. A
            // failed ASSERT leaves just this lambda, and the sheet is still closed afterwards.
            ASSERT_EQ(waiter.report.wait_for(std::chrono::seconds(30)), std::future_status::ready);
            EXPECT_TRUE(waiter.report.get().opened);
        });
        // The line break typed as \n is expected as %0D%0A, a carriage return and line feed.
        std::string url =
            std::string("mailto:bugs@example.invalid?") + c.subject + "line%20one%0D%0Aline%20two";
        EXPECT_EQ(handler.RecordText(), "1\n" + url + "\n");
    }
}

TEST_F(BugReportPageTest, TheLoggingSwitchIsStoredAndAnUnshownPageKeepsTheStoredValue) {
    Show({&page_}, [&](ModalRequest&) {
        EXPECT_EQ(ItemOf<Button>(page_, Page::kLoggingCheck).GetCheck(), BST_UNCHECKED);
        EXPECT_TRUE(UserClick(page_.Handle(), Page::kLoggingCheck));
    });
    EXPECT_EQ(page_.logging, 1);
    EXPECT_EQ(store_.GetInt(options::Keys::kActiveLog), 1);
    // The new page already holds the stored 1 without having been shown.
    Page unshown(&store_, kAddins);
    EXPECT_EQ(unshown.logging, 1);
    // One click turns the stored 1 into 0; had the box opened unchecked, the click would have
    // stored 1.
    Show({&unshown},
         [&](ModalRequest&) { EXPECT_TRUE(UserClick(unshown.Handle(), Page::kLoggingCheck)); });
    EXPECT_EQ(store_.GetInt(options::Keys::kActiveLog), 0);
}

TEST_F(BugReportPageTest, AboutListsTheAddinsSortedByTheirFirstNamePart) {
    CShtAbout about(kAddins);
    Show({&about}, [&](ModalRequest&) {
        auto* list = &ItemOf<ListBox>(about, CShtAbout::kAddinList);
        std::vector<std::string> items;
        for (int i = 0; i < list->GetCount(); ++i) {
            items.push_back(list->GetText(i));
        }
        EXPECT_EQ(items, (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
        EXPECT_EQ(TextOf(about, CShtAbout::kVersionStatic), "version 1.2.3.0");
    });
    EXPECT_EQ(about.helpId, 0x30000001u);
}

}  // namespace
}  // namespace qm::options
