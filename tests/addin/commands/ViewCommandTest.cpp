/*
 * Follows a View from the popup to the printed lines: which keywords are offered and where the
 * popup opens, which findings the choice lists and in what order, and how the Output pane is
 * prepared. Most tests open a small workspace, answer the popup through View, and compare the
 * findings with lines built by Line. The parse starts before the popup and is kept between Views,
 * so tests that change the keywords have to force a new one, while those that change the columns
 * or the active-only setting just view again.
 */
#include <algorithm>

#include "CommandsFixture.h"
#include "addin/view/OutputPane.h"
#include "addin/view/PopupPlacement.h"
#include "addin/view/ViewThreads.h"
#include "platform/text/Encoding.h"
#include "platform/win/MessageQueue.h"

namespace qm::test {
namespace {

using namespace platform;

// The one keyword the popup offers unless a test stores others.
constexpr char kNote[] = "// NOTE: ";

class ViewCommandTest : public CommandsFixture {
protected:
    // Two projects of two files each, one finding per file.
    void OpenTwoProjects() {
        // Three findings in all. "app" is the active project and holds two of them, which the
        // active-only test relies on.
        OpenWorkspace(
            {{"app",
              {{"main.cpp", "int x; // NOTE: app main\n"}, {"util.h", "\n// NOTE: app util\n"}}},
             {"lib", {{"lib.cpp", "// NOTE: lib\n"}}}});
    }
    std::vector<std::string> AppLines() const {
        return {Line(PathOf("app", "main.cpp"), 1, kNote, "app main "),
                Line(PathOf("app", "util.h"), 2, kNote, "app util ")};
    }
    std::string LibLine() const { return Line(PathOf("lib", "lib.cpp"), 1, kNote, "lib "); }
    // For comparisons where the set of lines matters and their order does not.
    static std::vector<std::string> Sorted(std::vector<std::string> lines) {
        std::sort(lines.begin(), lines.end());
        return lines;
    }
};

TEST_F(ViewCommandTest, ShowAllListsEveryFindingAfterTheBanner) {
    OpenTwoProjects();
    EXPECT_EQ(View(), S_OK);
    std::vector<std::string> expected{Utf16ToUtf8(addin::Banner())};
    for (const auto& line : AppLines()) {
        expected.push_back(line);
    }
    expected.push_back(LibLine());
    EXPECT_EQ(Pane(), expected);
    EXPECT_EQ(ide_->Panes().Selected(), "Macro");
    ASSERT_EQ(popups_.size(), 1u);
    EXPECT_EQ(popups_[0].items, (std::vector<std::string>{"Show &All...", "-", kNote}));
    // Both threads ended by themselves and cleared their handles; the
    // watchdog found the wait still running (0) or over already (-1).
    EXPECT_EQ(State().WaitThread().ExitCode(), 0u);
    const std::uint32_t watchdog = State().WatchdogThread().ExitCode();
    EXPECT_TRUE(watchdog == 0u || watchdog == addin::kGaveUp) << watchdog;
    EXPECT_FALSE(State().Lock()->waitThread);
    EXPECT_FALSE(State().Lock()->watchdogThread);
    // The IDE's main window was told once that the listing had ended, all printed.
    std::vector<WPARAM> ended;
    Message message;
    // Empties the thread's queue and picks out one kind of message, as others may be waiting there
    // too.
    while (MessageQueue::ForCurrentThread()->Peek(message)) {
        if (message.message == host::kViewEndedMessage) {
            EXPECT_TRUE(message.window == ide_->Frame().main->Handle());
            ended.push_back(message.wParam);
        }
    }
    // The braces make a list of one element, 0, so a second message or none at all fails as well.
    EXPECT_EQ(ended, std::vector<WPARAM>{0});
}

TEST_F(ViewCommandTest, WithoutKeywordsOnlyShowAllIsOfferedAndNothingIsListed) {
    // Done before the workspace is opened and viewed, so the parse already runs without stored
    // keywords.
    ASSERT_TRUE(Commands().Settings().DeleteList(options::Keys::kKeywords).ok());
    OpenTwoProjects();
    EXPECT_EQ(View(), S_OK);
    ASSERT_EQ(popups_.size(), 1u);
    EXPECT_EQ(popups_[0].items, (std::vector<std::string>{"Show &All...", "-"}));
    // Only the all-comments keyword is scanned, and it is never listed.
    EXPECT_TRUE(Findings().empty());
    // An empty listing still counts as finished: the thread ends with 0, not with kGaveUp.
    EXPECT_EQ(State().WaitThread().ExitCode(), 0u);
}

TEST_F(ViewCommandTest, TheThirdKeywordChosenListsOnlyItsFindings) {
    // Each keyword has a finding in a.cpp, so a choice matched to the wrong keyword would list a
    // different line.
    Commands().Settings().SetList(options::Keys::kKeywords, {"TODO: ", "FIXME: ", "HACK: "});
    OpenWorkspace({{"app",
                    {{"a.cpp", "// TODO: one\n// FIXME: two\n// HACK: three\n"},
                     {"b.cpp", "x; // HACK: four\n"}}}});
    EXPECT_EQ(View("HACK: "), S_OK);
    ASSERT_EQ(popups_.size(), 1u);
    EXPECT_EQ(popups_[0].items,
              (std::vector<std::string>{"Show &All...", "-", "TODO: ", "FIXME: ", "HACK: "}));
    EXPECT_EQ(Findings(),
              (std::vector<std::string>{Line(PathOf("app", "a.cpp"), 3, "HACK: ", "three "),
                                        Line(PathOf("app", "b.cpp"), 1, "HACK: ", "four ")}));
}

TEST_F(ViewCommandTest, ThePopupOffersTheScannedKeywordsEachUnderItsOwnId) {
    struct Case {
        const char* name;
        std::vector<std::string> stored;
        std::string choice;
        std::vector<std::string> offered;  // after "Show &All...", "-"
    };
    std::vector<std::string> many;
    std::string text;
    // 300 is more than one byte can hold, so ids squeezed into a byte would collide. Each keyword
    // gets one comment of its own, so choosing the last must yield exactly one finding.
    for (int i = 1; i <= 300; ++i) {
        many.push_back("K" + std::to_string(i) + ": ");
        text += "// K" + std::to_string(i) + ": x\n";
    }
    // In the first case the empty entry drops out and "HACK: " moves from third place in the
    // stored list to second in the offered one. An id counted by the stored position would miss
    // it.
    const Case cases[] = {
        {"an empty stored keyword is no item",
         {"TODO: ", "", "HACK: "},
         "HACK: ",
         {"TODO: ", "HACK: "}},
        {"the 300th of 300 keywords", many, "K300: ", many},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture serves both cases, so the popup recorded by the case before has to go.
        popups_.clear();
        Commands().Settings().SetList(options::Keys::kKeywords, c.stored);
        // The new keywords are stored first, then the old parse is dropped; a kept database would
        // still hold the findings of the previous list.
        Commands().ReparseWorkspace();
        OpenWorkspace({{"app", {{"a.cpp", "// TODO: one\n// HACK: two\n" + text}}}});
        EXPECT_EQ(View(c.choice), S_OK);
        ASSERT_EQ(popups_.size(), 1u);
        std::vector<std::string> items{"Show &All...", "-"};
        items.insert(items.end(), c.offered.begin(), c.offered.end());
        EXPECT_EQ(popups_[0].items, items);
        const std::vector<std::string> findings = Findings();
        ASSERT_EQ(findings.size(), 1u);
        EXPECT_NE(findings[0].find(c.choice), std::string::npos) << findings[0];
    }
}

TEST_F(ViewCommandTest, ActiveOnlyListsTheActiveProjectAloneUnderTheMend) {
    struct Case {
        const char* name;
        const char* setting;  // nullptr: not stored
        bool closeWorkspace;  // no active project (the database stays)
        bool onlyApp;
    };
    // The cases share one workspace and run in order. The second closes it and nothing opens it
    // again, so a case that needs an active project has to stand before that one.
    const Case cases[] = {
        {"1 with an active project", "1", false, true},
        {"1 without an active project", "1", true, false},
        {"0", "0", false, false},
        {"absent", nullptr, false, false},
    };
    OpenTwoProjects();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.setting != nullptr) {
            Commands().Settings().SetString(options::Keys::kActiveOnly, c.setting);
        } else {
            // Absent already in the first case: either way it is gone.
            static_cast<void>(Commands().Settings().Remove(options::Keys::kActiveOnly));
        }
        if (c.closeWorkspace) {
            ide_->CloseWorkspace();
        }
        EXPECT_EQ(View(), S_OK);
        std::vector<std::string> expected = AppLines();
        if (!c.onlyApp) {
            expected.push_back(LibLine());
        }
        // Sorted on both sides, because this test is about which projects are listed, not in what
        // order.
        EXPECT_EQ(Sorted(Findings()), Sorted(expected));
    }
}

TEST_F(ViewCommandTest, OutputColumnsOrderTheLines) {
    // Listed as a, c, b, so the order a, b, c expected below cannot be mistaken for the project's
    // own order.
    OpenWorkspace(
        {{"app", {{"a.h", "// NOTE: a\n"}, {"c.cpp", "// NOTE: c\n"}, {"b.cpp", "// NOTE: b\n"}}}});
    const std::string a = Line(PathOf("app", "a.h"), 1, kNote, "a ");
    const std::string b = Line(PathOf("app", "b.cpp"), 1, kNote, "b ");
    const std::string c = Line(PathOf("app", "c.cpp"), 1, kNote, "c ");
    struct Case {
        std::vector<std::string> columns;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // Extension first (".cpp" before ".h"), then name.
        {{"file extension", "FILE NAME"}, {b, c, a}},
        // Empty: the directory alone, so the database's path order stays.
        {{}, {a, b, c}},
        // The text alone: "a " < "b " < "c ".
        {{"search results"}, {a, b, c}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.columns.empty() ? "empty" : item.columns.front());
        // Deleted first, so each case starts with no stored columns, the empty one included.
        ASSERT_TRUE(Commands().Settings().DeleteList(options::Keys::kOutputColumns).ok());
        Commands().Settings().SetList(options::Keys::kOutputColumns, item.columns);
        EXPECT_EQ(View(), S_OK);
        EXPECT_EQ(Findings(), item.lines);
    }
}

TEST_F(ViewCommandTest, WithoutOutputColumnsTheLinesGoByDirectory) {
    // The first project's file lies in a folder that sorts after the second
    // project's: in project order the lines would come the other way round.
    OpenWorkspace(
        {{"app", {{"../zed/z.cpp", "// NOTE: z\n"}}}, {"lib", {{"lib.cpp", "// NOTE: lib\n"}}}});
    ASSERT_TRUE(Commands().Settings().DeleteList(options::Keys::kOutputColumns).ok());
    EXPECT_EQ(View(), S_OK);
    EXPECT_EQ(Findings(), (std::vector<std::string>{
                              LibLine(), Line(WorkspaceDir() + "zed/z.cpp", 1, kNote, "z ")}));
}

TEST_F(ViewCommandTest, ADismissedPopupStartsNothing) {
    OpenTwoProjects();
    // An empty choice stands for a popup closed without a selection; S_FALSE tells that apart from
    // a started View.
    EXPECT_EQ(View(""), S_FALSE);
    EXPECT_FALSE(State().WaitThread());
    EXPECT_FALSE(State().WatchdogThread());
    EXPECT_FALSE(State().Lock()->outputJob);
    EXPECT_TRUE(Findings().empty());
    // The parse was started before the popup and is kept for the next View.
    EXPECT_TRUE(State().ParseStarted());
    EXPECT_EQ(View(), S_OK);
    EXPECT_EQ(Findings().size(), 3u);
}

TEST_F(ViewCommandTest, ThePopupOpensBelowATopToolbarAndBesideALeftOne) {
    OpenTwoProjects();
    ide_->DockToolbar(host::standin::ToolbarDock::Top);
    // Dismissed at once, since only the recorded position matters and no listing should run.
    View("");
    ide_->DockToolbar(host::standin::ToolbarDock::Left);
    View("");
    ASSERT_EQ(popups_.size(), 2u);
    const int bar = host::standin::IdeFrame::kToolbarThickness;
    EXPECT_EQ(popups_[0].x, 0);  // wide, left edge 0: (0, bottom)
    EXPECT_EQ(popups_[0].y, bar);
    EXPECT_EQ(popups_[1].x, bar);  // tall, left edge 0: (right, top)
    EXPECT_EQ(popups_[1].y, bar);
}

TEST(PopupOriginTest, FollowsTheBarsShapeAndPosition) {
    struct Case {
        RECT bar;
        POINT at;
    };
    // A wide bar gets the popup at its left edge, just below it. A tall bar at left edge 0 gets it
    // at its right edge, level with the top: {0, 28, 28, 900} gives (28, 28). A tall bar elsewhere
    // gets it at its own top left corner: {300, 40, 328, 400} gives (300, 40).
    const Case cases[] = {
        {{0, 0, 600, 28}, {0, 28}},        // top
        {{0, 28, 28, 900}, {28, 28}},      // left
        {{100, 40, 700, 68}, {100, 68}},   // floating, wide
        {{300, 40, 328, 400}, {300, 40}},  // floating, tall
        {{0, 0, 0, 0}, {0, 0}},            // nothing under the cursor
    };
    for (const Case& c : cases) {
        POINT at = addin::PopupOrigin(c.bar);
        EXPECT_EQ(at.x, c.at.x);
        EXPECT_EQ(at.y, c.at.y);
    }
}

TEST_F(ViewCommandTest, PrepareSelectsMacroClearsItAndPrintsTheBanner) {
    OpenTwoProjects();
    // Moves the selection off "Macro", so that finding it selected afterwards is the work of
    // PrepareOutputPane.
    ide_->Panes().Select(0);
    ide_->PrintToOutputWindow(u"old line");
    addin::PrepareOutputPane(*ide_);
    EXPECT_EQ(ide_->Panes().Selected(), "Macro");
    EXPECT_EQ(Pane(), std::vector<std::string>{Utf16ToUtf8(addin::Banner())});
}

TEST(PrepareOutputPaneTest, WithoutATabStripNothingIsSelectedClearedOrPrinted) {
    // The Output window docked where the add-in does not look.
    auto ide = ComObject<host::IApplication>::Make<host::standin::Application>(1004);
    // Printed text goes to "Macro" even while "Build" is selected. The line still standing there
    // alone shows that the pane was not cleared and that no banner was added.
    ide->PrintToOutputWindow(u"old line");
    addin::PrepareOutputPane(*ide);
    EXPECT_EQ(ide->Panes().Selected(), "Build");
    EXPECT_EQ(ide->Panes().Lines("Macro"), std::vector<std::string>{"old line"});
}

}  // namespace
}  // namespace qm::test
