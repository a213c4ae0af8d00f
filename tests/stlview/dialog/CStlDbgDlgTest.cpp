/*
 * Runs the container viewer against a scripted debugger and checks what it shows, copies and
 * stores. A test first gives debugger_ the replies for a list, tree or string and sets options in
 * store_, then passes RunViewer a name and a script that acts on the open window. That order
 * matters, since the viewer looks at both while it opens. Filling the rows is a walk that takes
 * time, so scripts call WaitShown before they compare rows. Dialogs opened from the viewer are
 * handled by a second list of callbacks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptedContainers.h"
#include "ViewerFixture.h"
#include "platform/win/Edit.h"
#include "platform/win/ProgressBar.h"
#include "platform/win/UpDown.h"

namespace qm::stlview::test {
namespace {

using platform::HWND;
using platform::ModalRequest;
using platform::UserClick;
using platform::UserPick;
using platform::UserType;

// Form of the expression under which a string's text is scripted, with the name and a character
// offset filled in: for "note" and 80 it reads "(char *)((note)._Ptr+80),s".
constexpr char kStringPattern[] = "(char *)((%s)._Ptr+%d),s";

// Takes a first index and a count, not an end: 2 and 2 give "( Element 2 )" and "( Element 3 )".
std::vector<std::string> Labels(const char* prefix, int from, int count) {
    std::vector<std::string> labels;
    for (int i = from; i < from + count; ++i) {
        labels.push_back(std::string(prefix) + std::to_string(i) + " )");
    }
    return labels;
}

class CStlDbgDlgTest : public ViewerFixture {
protected:
    // Scripts the length and the characters as separate replies, because the viewer needs the
    // length to set its range before it reads the text.
    void AddStdString(const std::string& name, const std::string& text) {
        debugger_->SetReply("(" + name + ")._Len", std::to_string(text.size()));
        AddTextReplies(*debugger_, kStringPattern, name, text);
    }
    // Makes each value ten times its index, so a shifted or missing element shows up in the value
    // column.
    void AddIntList(const std::string& name, int count) {
        std::vector<std::string> values;
        for (int i = 0; i < count; ++i) {
            values.push_back(std::to_string(i * 10));
        }
        AddList(*debugger_, name, values);
    }
};

// Relies on automatic typing and expansion being on when nothing is stored; the tests that want
// them off store "0".
TEST_F(CStlDbgDlgTest, AListOfFiveIsTypedAndExpandedWithoutAClick) {
    AddIntList("numbers", 5);
    RunViewer("numbers", [&](HWND viewer, CStlDbgDlg&) {
        ASSERT_TRUE(WaitShown(viewer));
        EXPECT_EQ(SelectedKind(viewer), "std::list");
        EXPECT_EQ(Text(viewer, kFrom), "0");
        EXPECT_EQ(Text(viewer, kTo), "5");
        EXPECT_TRUE(Enabled(viewer, kCopy));
        EXPECT_EQ(Column(viewer, 0), Labels("( Element ", 0, 5));
        EXPECT_EQ(Column(viewer, 1), (std::vector<std::string>{"0", "10", "20", "30", "40"}));
        auto* progress = platform::ControlOf<platform::ProgressBar>(viewer, kProgress);
        ASSERT_NE(progress, nullptr);
        // The progress bar ends at 4, the last index of five elements, while the spin button for
        // the upper bound goes up to 5, because that bound is exclusive and may equal the size.
        EXPECT_EQ(progress->High(), 4);
        EXPECT_EQ(progress->Position(), 4);
        auto* spin = platform::ControlOf<platform::UpDown>(viewer, 268);
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->High(), 5);
    });
}

TEST_F(CStlDbgDlgTest, AMapOfThreeShowsSixRowsAndCopiesTheChosenOnes) {
    AddTree(*debugger_, "ages", {{"1", "\"ann\""}, {"2", "\"bob\""}, {"3", "\"cy\""}}, "0");
    std::string copied;
    // Handles the dialog that Copy opens, template 116. Its text is fetched here because the
    // window exists only during this callback.
    std::vector<std::function<void(ModalRequest&)>> nested = {[&](ModalRequest& findCopy) {
        ASSERT_EQ(findCopy.kind, platform::ModalKind::Dialog);
        ASSERT_EQ(findCopy.dialog->TemplateId(), 116);
        copied = platform::GetWindowText(platform::GetDlgItem(findCopy.window, 214));
    }};
    RunViewer(
        "ages",
        [&](HWND viewer, CStlDbgDlg& dialog) {
            ASSERT_TRUE(WaitShown(viewer));
            EXPECT_EQ(SelectedKind(viewer), "std::map");
            EXPECT_EQ(dialog.CurrentEvaluator()->GetKindCode(), 1);
            // A map takes two rows per element, so element i stands in rows 2i and 2i + 1; row 5
            // is the second half of element 2.
            EXPECT_EQ(Column(viewer, 0),
                      (std::vector<std::string>{"( Element 0 ).first", "( Element 0 ).second",
                                                "( Element 1 ).first", "( Element 1 ).second",
                                                "( Element 2 ).first", "( Element 2 ).second"}));
            EXPECT_EQ(Column(viewer, 1)[5], "\"cy\"");
            // Picked in reverse order on purpose: the copy still follows the list, key "2" from
            // row 2 before "bob" from row 3.
            ASSERT_TRUE(platform::UserSelectRows(viewer, kList, {3, 2}));
            ASSERT_TRUE(UserClick(viewer, kCopy));
        },
        nested);
    EXPECT_EQ(copied, "2\r\n\"bob\"\r\n");
}

// Two facts decide the kind: whether a node has a second value, and the "0" or "1" flag. Keys
// alone give set or multiset, pairs give map or multimap, and "1" selects the multi form.
TEST_F(CStlDbgDlgTest, TreeKindsAreRefinedByWhatAutoTypeFinds) {
    AddTree(*debugger_, "tags", {{"1", std::nullopt}, {"1", std::nullopt}}, "1");
    AddTree(*debugger_, "pairs", {{"1", "2"}, {"1", "3"}}, "1", true, 0x200000);
    AddTree(*debugger_, "unique", {{"1", std::nullopt}}, "0", true, 0x300000);
    const std::pair<const char*, const char*> cases[] = {
        {"tags", "std::multiset"}, {"pairs", "std::multimap"}, {"unique", "std::set"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        RunViewer(c.first, [&](HWND viewer, CStlDbgDlg&) {
            ASSERT_TRUE(WaitShown(viewer));
            EXPECT_EQ(SelectedKind(viewer), c.second);
        });
    }
}

TEST_F(CStlDbgDlgTest, TheRangeIsKeptWithinTheSizeAndInOrder) {
    AddIntList("numbers", 5);
    RunViewer("numbers", [&](HWND viewer, CStlDbgDlg&) {
        ASSERT_TRUE(WaitShown(viewer));
        // Above the size of 5, so the viewer writes 5 back into the box before it walks.
        ASSERT_TRUE(UserType(viewer, kTo, "9"));
        ASSERT_TRUE(UserClick(viewer, kEvaluate));
        EXPECT_EQ(Text(viewer, kTo), "5");
        ASSERT_TRUE(WaitShown(viewer));
        EXPECT_EQ(Column(viewer, 0).size(), 5u);

        // Bounds in the wrong order are swapped: 4 and 2 become 2 and 4, which lists elements 2
        // and 3.
        ASSERT_TRUE(UserType(viewer, kFrom, "4"));
        ASSERT_TRUE(UserType(viewer, kTo, "2"));
        ASSERT_TRUE(UserClick(viewer, kEvaluate));
        EXPECT_EQ(Text(viewer, kFrom), "2");
        EXPECT_EQ(Text(viewer, kTo), "4");
        ASSERT_TRUE(WaitShown(viewer));
        EXPECT_EQ(Column(viewer, 0), Labels("( Element ", 2, 2));
        EXPECT_EQ(Column(viewer, 1), (std::vector<std::string>{"20", "30"}));
    });
}

TEST_F(CStlDbgDlgTest, AFromAboveTheSizeWalksNothingPastTheEnd) {
    AddTree(*debugger_, "ages", {{"1", "\"ann\""}, {"2", "\"bob\""}, {"3", "\"cy\""}}, "0");
    RunViewer("ages", [&](HWND viewer, CStlDbgDlg&) {
        ASSERT_TRUE(WaitShown(viewer));
        // The upper bound is still 3, so 6 is cut to the size and the range 3 to 3 is empty. The
        // walk then finishes with no rows.
        ASSERT_TRUE(UserType(viewer, kFrom, "6"));
        ASSERT_TRUE(UserClick(viewer, kEvaluate));
        EXPECT_EQ(Text(viewer, kFrom), "3");
        EXPECT_EQ(Text(viewer, kTo), "3");
        ASSERT_TRUE(WaitShown(viewer));
        EXPECT_TRUE(Column(viewer, 0).empty());

        // Needs both corrections: 9 is reduced to 3 and the bounds are put in order, giving 1 to
        // 3. These are map elements, so two of them make four rows.
        ASSERT_TRUE(UserType(viewer, kFrom, "9"));
        ASSERT_TRUE(UserType(viewer, kTo, "1"));
        ASSERT_TRUE(UserClick(viewer, kEvaluate));
        EXPECT_EQ(Text(viewer, kFrom), "1");
        EXPECT_EQ(Text(viewer, kTo), "3");
        ASSERT_TRUE(WaitShown(viewer));
        EXPECT_EQ(Column(viewer, 0),
                  (std::vector<std::string>{"( Element 1 ).first", "( Element 1 ).second",
                                            "( Element 2 ).first", "( Element 2 ).second"}));
    });
}

TEST_F(CStlDbgDlgTest, TextIsShownInPartsOfEightyFromTheFirstCharacterAsked) {
    std::string text;
    for (int i = 0; i < 170; ++i) {
        // The letters repeat every 26 while parts are 80 long, so the three parts begin with
        // different letters, a, c and e, and a part read from the wrong offset does not match.
        text += static_cast<char>('a' + i % 26);
    }
    AddStdString("note", text);
    RunViewer("note", [&](HWND viewer, CStlDbgDlg&) {
        ASSERT_TRUE(WaitShown(viewer));
        EXPECT_EQ(SelectedKind(viewer), "std::string");
        EXPECT_EQ(Text(viewer, kTo), "170");
        EXPECT_EQ(Column(viewer, 0), (std::vector<std::string>{"part 0", "part 1", "part 2"}));
        // 170 characters split into 80, 80 and 10.
        EXPECT_EQ(
            Column(viewer, 1),
            (std::vector<std::string>{text.substr(0, 80), text.substr(80, 80), text.substr(160)}));

        ASSERT_TRUE(UserType(viewer, kFrom, "100"));
        ASSERT_TRUE(UserClick(viewer, kEvaluate));
        ASSERT_TRUE(WaitShown(viewer));
        // Parts are counted from the first character asked for, not from the start of the string.
        // The 70 characters left after 100 fit in one part, numbered 0 again.
        EXPECT_EQ(Column(viewer, 0), (std::vector<std::string>{"part 0"}));
        EXPECT_EQ(Column(viewer, 1), (std::vector<std::string>{text.substr(100)}));
    });
}

TEST_F(CStlDbgDlgTest, TheEscapeFlagShowsControlCharactersAsEscapes) {
    AddStdString("line", "one\ntwo\tthree");
    const std::pair<const char*, const char*> cases[] = {{"1", "one\\ntwo\\tthree"},
                                                         {"0", "one\ntwo\tthree"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // Stored before the viewer opens, so each pass runs a fresh viewer with its own flag.
        store_->SetString(options::Keys::kViewerEscapes, c.first);
        RunViewer("line", [&](HWND viewer, CStlDbgDlg&) {
            ASSERT_TRUE(WaitShown(viewer));
            EXPECT_EQ(Column(viewer, 1), (std::vector<std::string>{c.second}));
        });
    }
}

TEST_F(CStlDbgDlgTest, CopyOfATextKindTakesThePartsBeforeEscaping) {
    AddStdString("line", "one\ntwo");
    // Escapes are on in the viewer but off in the dialog that receives the copy, so real line
    // breaks there show that the viewer passed on the unescaped text.
    store_->SetString(options::Keys::kViewerEscapes, "1");
    store_->SetString(options::Keys::kFindEscapes, "0");
    std::vector<std::string> copies;
    auto readCopy = [&](ModalRequest& findCopy) {
        copies.push_back(platform::GetWindowText(platform::GetDlgItem(findCopy.window, 214)));
    };
    // One callback for each of the two copies.
    std::vector<std::function<void(ModalRequest&)>> nested = {readCopy, readCopy};
    RunViewer(
        "line",
        [&](HWND viewer, CStlDbgDlg&) {
            ASSERT_TRUE(WaitShown(viewer));
            ASSERT_TRUE(UserClick(viewer, kCopy));  // no row: the whole text
            ASSERT_TRUE(platform::UserSelectRows(viewer, kList, {0}));
            ASSERT_TRUE(UserClick(viewer, kCopy));
        },
        nested);
    // Both copies agree because the seven characters fit in a single part; each part copied ends
    // with a line break.
    EXPECT_EQ(copies, (std::vector<std::string>{"one\ntwo\r\n", "one\ntwo\r\n"}));
}

// Ten million by its size, three nodes in fact: nothing is walked unasked,
// and the walk ends where the list comes back to its head.
TEST_F(CStlDbgDlgTest, AGarbageSizeShowsOnlyTheRangeAsked) {
    ScriptedList list = AddList(*debugger_, "huge", {"1", "2", "3"});
    // Overwrites only the size after the list is scripted, so the three nodes stay linked as they
    // were.
    debugger_->WithMemory([&](host::standin::ScriptedMemory& memory) {
        memory.SetField(0x10000, "_Size", "10000000");
    });
    RunViewer("huge", [&](HWND viewer, CStlDbgDlg& dialog) {
        // The size is shown as it was read, even though it does not fit the nodes.
        EXPECT_EQ(Text(viewer, kTo), "10000000");
        EXPECT_FALSE(dialog.WalkRunning());  // too big to expand by itself
        EXPECT_TRUE(Column(viewer, 0).empty());
        // Asks for more than the three nodes there are, so the walk has to stop by itself.
        ASSERT_TRUE(UserType(viewer, kTo, "8"));
        ASSERT_TRUE(UserClick(viewer, kEvaluate));
        ASSERT_TRUE(WaitShown(viewer));
        EXPECT_EQ(Column(viewer, 1), (std::vector<std::string>{"1", "2", "3"}));
    });
}

TEST_F(CStlDbgDlgTest, TheListShowsTheStoredFontOrTheDefaultOne) {
    struct Case {
        const char* stored;  // nullptr: nothing stored yet
        const char* face;
        int height;
        int weight;
        int italic;
    };
    // The case with nothing stored must come first, because a font stored by one pass stays in
    // store_ for the next. In the stored text the height of -20, the weight of 700 and the italic
    // flag 1 are the parts compared.
    const Case cases[] = {
        {nullptr, "", -12, 400, 0},
        {"-20,0,0,0,700,1,0,0,0,0,0,2,18,Courier New,255", "Courier New", -20, 700, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "none");
        if (c.stored != nullptr) {
            store_->SetString(options::Keys::kViewerFont, c.stored);
        }
        // No replies are scripted for this name; only the font of the list is of interest.
        RunViewer("nothing", [&](HWND viewer, CStlDbgDlg&) {
            platform::HFONT font = platform::GetFont(platform::GetDlgItem(viewer, kList));
            ASSERT_TRUE(font);
            EXPECT_STREQ(font->lfFaceName, c.face);
            EXPECT_EQ(font->lfHeight, c.height);
            EXPECT_EQ(font->lfWeight, c.weight);
            EXPECT_EQ(font->lfItalic, c.italic);
        });
    }
}

// When no kind matches, "std::string" stays selected, but the range, Copy and Abort are disabled.
TEST_F(CStlDbgDlgTest, ANameNoKindKnowsLeavesTheRangeAndCopyOff) {
    RunViewer("nothing", [&](HWND viewer, CStlDbgDlg& dialog) {
        EXPECT_EQ(SelectedKind(viewer), "std::string");
        EXPECT_FALSE(Enabled(viewer, kFrom));
        EXPECT_FALSE(Enabled(viewer, kTo));
        EXPECT_FALSE(Enabled(viewer, kCopy));
        EXPECT_FALSE(Enabled(viewer, kAbort));
        // Drops the queries made while the viewer opened, so an empty log afterwards shows that
        // Evaluate asked the debugger nothing.
        debugger_->ClearLog();
        ASSERT_TRUE(UserClick(viewer, kEvaluate));
        EXPECT_FALSE(dialog.WalkRunning());
        EXPECT_TRUE(debugger_->Log().empty());
    });
}

TEST_F(CStlDbgDlgTest, ANameLongerThanTheBoxTakesIsCut) {
    const std::string name(300, 'n');
    RunViewer(name, [&](HWND viewer, CStlDbgDlg&) {
        // The cut to 200 characters happens at opening. A longer text left in the box would fail
        // the length check on the next click.
        EXPECT_EQ(Text(viewer, kName), name.substr(0, 200));
        ASSERT_TRUE(UserClick(viewer, kAutoType));  // no refusal box: none is expected
    });
}

TEST_F(CStlDbgDlgTest, ANameEditTurnsTheRangeOffUntilAKindIsChosen) {
    AddIntList("numbers", 5);
    AddIntList("others", 3);
    RunViewer("numbers", [&](HWND viewer, CStlDbgDlg&) {
        ASSERT_TRUE(WaitShown(viewer));
        // The range shown belongs to the old name, so it is disabled until the new one is typed.
        ASSERT_TRUE(UserType(viewer, kName, "others"));
        EXPECT_FALSE(Enabled(viewer, kFrom));
        EXPECT_FALSE(Enabled(viewer, kTo));
        // Finding the kind also reads the new size and fills the rows, so no click on Evaluate is
        // needed.
        ASSERT_TRUE(UserClick(viewer, kAutoType));
        EXPECT_EQ(Text(viewer, kTo), "3");
        ASSERT_TRUE(WaitShown(viewer));
        EXPECT_EQ(Column(viewer, 1), (std::vector<std::string>{"0", "10", "20"}));
    });
}

TEST_F(CStlDbgDlgTest, AChosenKindIsPreparedWithoutAutoType) {
    AddIntList("numbers", 5);
    // With automatic typing off a list opens as "std::string" with its range disabled, and the
    // kind has to be picked by hand. The pick then does the rest: it reads the size and expands
    // the list.
    store_->SetString(options::Keys::kAutoType, "0");
    RunViewer("numbers", [&](HWND viewer, CStlDbgDlg&) {
        EXPECT_EQ(SelectedKind(viewer), "std::string");
        EXPECT_FALSE(Enabled(viewer, kTo));
        ASSERT_TRUE(UserPick(viewer, kKinds, "std::list"));
        EXPECT_EQ(Text(viewer, kTo), "5");
        ASSERT_TRUE(WaitShown(viewer));
        EXPECT_EQ(Column(viewer, 0).size(), 5u);
    });
}

TEST_F(CStlDbgDlgTest, EvaluatingANameTwiceKeepsOneHistoryEntry) {
    AddIntList("numbers", 5);
    // Turned off so that the walks below are started by the clicks alone.
    store_->SetString(options::Keys::kAutoExpand, "0");
    // The blanks and the tab around the name are removed before it is shown and recorded, so both
    // evaluations count as the same entry.
    RunViewer("  numbers\t", [&](HWND viewer, CStlDbgDlg& dialog) {
        EXPECT_TRUE(Column(viewer, 0).empty());  // no auto expansion
        ASSERT_TRUE(UserClick(viewer, kEvaluate));
        ASSERT_TRUE(WaitShown(viewer));
        ASSERT_TRUE(UserClick(viewer, kEvaluate));
        ASSERT_TRUE(WaitShown(viewer));
        EXPECT_EQ(dialog.History(), (std::vector<std::string>{"numbers"}));
        EXPECT_EQ(Text(viewer, kName), "numbers");
    });
    // Read after RunViewer returns, to see what was written to the store rather than what the
    // dialog holds.
    EXPECT_EQ(store_->GetList(options::Keys::kViewerHistory),
              (std::vector<std::string>{"numbers"}));
}

// Entries run from oldest to newest, so a limit of 2 drops e1 to e3 from the front. The shortened
// history is written back although nothing is evaluated.
TEST_F(CStlDbgDlgTest, AHistoryLongerThanTheLimitKeepsTheNewestAtOpening) {
    store_->SetList(options::Keys::kViewerHistory, {"e1", "e2", "e3", "e4", "e5"});
    store_->SetString(options::Keys::kViewerHistoryLimit, "2");
    RunViewer("", [&](HWND viewer, CStlDbgDlg& dialog) {
        EXPECT_EQ(dialog.History(), (std::vector<std::string>{"e4", "e5"}));
        auto* names = platform::ControlOf<platform::ComboBox>(viewer, kName);
        ASSERT_NE(names, nullptr);
        ASSERT_EQ(names->GetCount(), 2);
        EXPECT_EQ(names->GetLBText(0), "e4");
        EXPECT_EQ(names->GetLBText(1), "e5");
    });
    EXPECT_EQ(store_->GetList(options::Keys::kViewerHistory),
              (std::vector<std::string>{"e4", "e5"}));
}

TEST_F(CStlDbgDlgTest, ControlsFollowTheEdgesTheyAreAnchoredTo) {
    RunViewer("", [&](HWND viewer, CStlDbgDlg&) {
        auto rect = [&](int id) {
            platform::RECT r;
            platform::GetWindowRect(platform::GetDlgItem(viewer, id), r);
            return r;
        };
        platform::RECT frame;
        ASSERT_TRUE(platform::GetWindowRect(viewer, frame));
        // Positions before the resize. The checks below compare differences with these, so the
        // exact layout of the template does not matter.
        const platform::RECT evaluate = rect(kEvaluate), list = rect(kList), label = rect(241),
                             abort = rect(kAbort);
        ASSERT_TRUE(platform::UserResize(viewer, frame.Width() + 100, frame.Height() + 50));
        // Anchored to the right edge it moves by the full 100 pixels, and its top stays put
        // because it does not follow the bottom.
        EXPECT_EQ(rect(kEvaluate).left, evaluate.left + 100);  // right
        EXPECT_EQ(rect(kEvaluate).top, evaluate.top);
        // Anchored on all sides it grows by the change in frame size instead of moving.
        EXPECT_EQ(rect(kList).Width(), list.Width() + 100);  // all four edges
        EXPECT_EQ(rect(kList).Height(), list.Height() + 50);
        EXPECT_EQ(rect(241).left, label.left);           // not anchored
        EXPECT_EQ(rect(kAbort).left, abort.left + 100);  // bottom right
        EXPECT_EQ(rect(kAbort).top, abort.top + 50);
    });
}

TEST_F(CStlDbgDlgTest, ColumnWidthsAndPlacementAreRemembered) {
    // This key holds the width of column 0, the paths; column 1 has its own key, read after the
    // run, and starts at 400 while nothing is stored for it.
    store_->SetString(options::Keys::kViewerValueWidth, "150");
    RunViewer("", [&](HWND viewer, CStlDbgDlg&) {
        auto* list = platform::ControlOf<platform::ListView>(viewer, kList);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetColumnText(0), "Variable Path");
        EXPECT_EQ(list->GetColumnText(1), "Variable values");
        EXPECT_EQ(list->GetColumnWidth(0), 150);
        EXPECT_EQ(list->GetColumnWidth(1), 400);
        list->SetColumnWidth(1, 321);
        // Asks for 300 by 100 but gets the minimum of 640 by 200, and that is the size saved
        // below.
        ASSERT_TRUE(platform::UserResize(viewer, 300, 100));  // held at the minimum
    });
    EXPECT_EQ(store_->GetInt(options::Keys::kViewerResultWidth), 321);
    // The stored edges are compared as differences, so the test does not depend on where the
    // window stood on the screen.
    EXPECT_EQ(store_->GetInt(options::SettingKey::FromText("stldbgdlg\\right")) -
                  store_->GetInt(options::SettingKey::FromText("stldbgdlg\\left")),
              640);
    EXPECT_EQ(store_->GetInt(options::SettingKey::FromText("stldbgdlg\\bottom")) -
                  store_->GetInt(options::SettingKey::FromText("stldbgdlg\\top")),
              200);
}

}  // namespace
}  // namespace qm::stlview::test
