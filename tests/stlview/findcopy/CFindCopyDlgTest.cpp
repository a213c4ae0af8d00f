/*
 * Drives the find-and-copy dialog as a user would and checks the selection, message boxes,
 * clipboard, layout and stored settings. Run opens the dialog under a modal hook, and the hook
 * hands the window to the test's callback, which types and clicks while the dialog is up. Warnings
 * raised by those clicks pass through the same hook and are collected instead of shown. Settings
 * stay in the fixture's store between runs of one test, so a later Run starts from what an earlier
 * one left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/Button.h"
#include "platform/win/Clipboard.h"
#include "platform/win/ComboBox.h"
#include "platform/win/Edit.h"
#include "platform/win/Geometry.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ModalHook.h"
#include "platform/win/UserInput.h"
#include "stlview/DialogStoreFixture.h"
#include "stlview/findcopy/CFindCopyDlg.h"

namespace qm::stlview {
namespace {

using platform::HWND;
using platform::ModalRequest;
using platform::UserClick;
using platform::UserType;

using enum CFindCopyDlg::ControlId;

class CFindCopyDlgTest : public test::DialogStoreFixture {
protected:
    // Runs the dialog on `lines`; `act` plays the user. Message boxes are
    // answered and their texts collected in boxes_.
    int Run(const std::vector<std::string>& lines, const std::function<void(HWND)>& act) {
        // Guards against a callback that is skipped because no dialog came up, and against a
        // second dialog opening within the same run.
        bool ran = false;
        platform::ScopedModalHook hook([&](ModalRequest& request) {
            // A click inside act can raise a warning, which enters this hook again while the
            // dialog is still up. It must be handled before the ran check, or that check would
            // fail on it.
            if (request.kind == platform::ModalKind::MessageBox) {
                EXPECT_EQ(request.caption, "Warning");
                EXPECT_EQ(request.type, platform::MB_ICONWARNING | platform::MB_OK);
                boxes_.push_back(request.text);
                return;
            }
            ASSERT_FALSE(ran);
            // Set before act, so that a nested dialog opened from within it is caught.
            ran = true;
            act(request.window);
        });
        CFindCopyDlg dialog(HWND(), store_.get());
        for (const auto& line : lines) {
            dialog.AddLine(line);
        }
        int result = dialog.DoModal();
        EXPECT_TRUE(ran);
        // Taken after the dialog has closed, so tests can check the text without a window.
        text_ = dialog.Text();
        return result;
    }

    // The control is dereferenced unchecked, so the dialog must be one that holds kText.
    static platform::Edit& TextEdit(HWND dialog) {
        return *platform::ControlOf<platform::Edit>(dialog, kText);
    }
    static std::string Selected(HWND dialog) { return TextEdit(dialog).SelectedText(); }
    static bool Checked(HWND dialog, int id) {
        return platform::ControlOf<platform::Button>(dialog, id)->GetCheck() ==
               platform::BST_CHECKED;
    }
    static bool Enabled(HWND dialog, int id) {
        return platform::IsWindowEnabled(platform::GetDlgItem(dialog, id));
    }
    // Empties the list as it returns it, so each call reports only the warnings raised since the
    // previous one.
    std::vector<std::string> TakeBoxes() { return std::exchange(boxes_, {}); }

    std::vector<std::string> boxes_;
    std::string text_;
};

TEST_F(CFindCopyDlgTest, AWordFoundOnceIsThenNotFoundUntilTheSearchTextIsEdited) {
    Run({"alpha beta", "gamma"}, [&](HWND dialog) {
        ASSERT_TRUE(UserType(dialog, kSearchCombo, "beta"));
        ASSERT_TRUE(UserClick(dialog, kFindNext));
        EXPECT_EQ(Selected(dialog), "beta");
        // "alpha " takes positions 0 to 5, so the match starts at 6, and the edit must also scroll
        // there.
        EXPECT_EQ(TextEdit(dialog).SelStart(), 6);
        EXPECT_EQ(TextEdit(dialog).ScrolledTo(), 6);
        EXPECT_TRUE(TakeBoxes().empty());
        ASSERT_TRUE(UserClick(dialog, kFindNext));
        ASSERT_TRUE(UserClick(dialog, kFindNext));
        // Both further searches report, so a failed search does not wrap round to the top.
        EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Nothing found!", "Nothing found!"}));
        ASSERT_TRUE(UserType(dialog, kSearchCombo, "beta"));  // edited: from the top again
        ASSERT_TRUE(UserClick(dialog, kFindNext));
        EXPECT_EQ(Selected(dialog), "beta");
        EXPECT_TRUE(TakeBoxes().empty());
    });
}

TEST_F(CFindCopyDlgTest, ThePlainSearchComparesCaseExactly) {
    Run({"Beta beta"}, [&](HWND dialog) {
        ASSERT_TRUE(UserType(dialog, kSearchCombo, "beta"));
        ASSERT_TRUE(UserClick(dialog, kFindNext));
        // Position 0 holds "Beta"; only the lower-case word at 5 may match.
        EXPECT_EQ(TextEdit(dialog).SelStart(), 5);
    });
}

TEST_F(CFindCopyDlgTest, UpSearchesBackwardsFromTheSelection) {
    Run({"one x two x three x"}, [&](HWND dialog) {
        ASSERT_TRUE(UserClick(dialog, kUp));
        // The x's stand at 4, 10 and 18. With the caret at 12, searching up must give 10 and then
        // 4, and never 18.
        TextEdit(dialog).SetSel(12, 12);
        ASSERT_TRUE(UserType(dialog, kSearchCombo, "x"));
        ASSERT_TRUE(UserClick(dialog, kFindNext));
        EXPECT_EQ(TextEdit(dialog).SelStart(), 10);
        ASSERT_TRUE(UserClick(dialog, kFindNext));
        EXPECT_EQ(TextEdit(dialog).SelStart(), 4);
        EXPECT_TRUE(TakeBoxes().empty());
        ASSERT_TRUE(UserClick(dialog, kFindNext));
        EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Nothing found!"}));
        // A failed search leaves the last match selected.
        EXPECT_EQ(TextEdit(dialog).SelStart(), 4);
    });
    EXPECT_EQ(store_->GetInt(options::Keys::kSearchUp), 1);
}

TEST_F(CFindCopyDlgTest, RegularExpressionsFindFromThePositionAndReportBadPatterns) {
    Run({"id=12 id=345"}, [&](HWND dialog) {
        ASSERT_TRUE(UserClick(dialog, kRegExp));
        ASSERT_TRUE(UserType(dialog, kSearchCombo, "[0-9]+"));
        ASSERT_TRUE(UserClick(dialog, kFindNext));
        EXPECT_EQ(Selected(dialog), "12");
        ASSERT_TRUE(UserClick(dialog, kFindNext));
        // The search resumes at the end of "12"; resuming one character after its start would
        // select "2".
        EXPECT_EQ(Selected(dialog), "345");
        ASSERT_TRUE(UserClick(dialog, kFindNext));
        EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Nothing found!"}));
        // The group is left open, so the pattern cannot compile. The warning differs from the one
        // for no match, and the selection stays as it was.
        ASSERT_TRUE(UserType(dialog, kSearchCombo, "(id"));
        ASSERT_TRUE(UserClick(dialog, kFindNext));
        EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Wrong RegExp expression!"}));
        EXPECT_EQ(Selected(dialog), "345");
    });
    EXPECT_EQ(store_->GetInt(options::Keys::kRegExp), 1);
}

TEST_F(CFindCopyDlgTest, MatchCaseCheckedMakesTheRegularExpressionCaseSensitive) {
    // Each pair is match case and whether "ABC" is then found in "xabc".
    const std::pair<bool, bool> cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases) {
        const bool matchCase = c.first;
        const bool found = c.second;
        SCOPED_TRACE(matchCase);
        Run({"xabc"}, [&](HWND dialog) {
            ASSERT_TRUE(UserClick(dialog, kRegExp));
            if (matchCase) {
                ASSERT_TRUE(UserClick(dialog, kMatchCase));
            }
            ASSERT_TRUE(UserType(dialog, kSearchCombo, "ABC"));
            ASSERT_TRUE(UserClick(dialog, kFindNext));
            EXPECT_EQ(Selected(dialog), found ? "abc" : "");
            EXPECT_EQ(TakeBoxes().size(), found ? 0u : 1u);
        });
        // The check boxes are stored when used, and a click toggles them. Without this reset the
        // next case would open with the regular expression box checked, and its click would switch
        // it off.
        store_->SetString(options::Keys::kRegExp, "0");
        store_->SetString(options::Keys::kMatchCase, "0");
    }
}

TEST_F(CFindCopyDlgTest, TheDirectionIsOffForRegularExpressions) {
    Run({"text"}, [&](HWND dialog) {
        for (int id : {kDirection, kUp, kDown}) {
            EXPECT_TRUE(Enabled(dialog, id));
        }
        EXPECT_TRUE(Checked(dialog, kDown));
        ASSERT_TRUE(UserClick(dialog, kRegExp));
        for (int id : {kDirection, kUp, kDown}) {
            EXPECT_FALSE(Enabled(dialog, id));
        }
        // The second click clears the box again, which must bring the whole direction group back.
        ASSERT_TRUE(UserClick(dialog, kRegExp));
        for (int id : {kDirection, kUp, kDown}) {
            EXPECT_TRUE(Enabled(dialog, id));
        }
    });
}

TEST_F(CFindCopyDlgTest, TheHistoryKeepsRunsOnceAndTheNewestWithinTheLimit) {
    store_->SetString(options::Keys::kFindHistoryLimit, "2");
    // The history is stored oldest first, so a limit of 2 shows the last two entries, h4 and h5.
    store_->SetList(options::Keys::kFindHistory, {"h1", "h2", "h3", "h4", "h5"});
    Run({"a b c"}, [&](HWND dialog) {
        auto* combo = platform::ControlOf<platform::ComboBox>(dialog, kSearchCombo);
        ASSERT_EQ(combo->GetCount(), 2);
        EXPECT_EQ(combo->GetLBText(0), "h4");
        EXPECT_EQ(combo->GetLBText(1), "h5");
        ASSERT_TRUE(UserType(dialog, kSearchCombo, "b"));
        // Three searches for the same text must add a single entry.
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(UserClick(dialog, kFindNext));
        }
        EXPECT_EQ(combo->GetCount(), 2);  // the list changes at the next opening
    });
    // Adding "b" makes three candidates, h4, h5 and b; the limit drops the oldest.
    EXPECT_EQ(store_->GetList(options::Keys::kFindHistory), (std::vector<std::string>{"h5", "b"}));
}

TEST_F(CFindCopyDlgTest, EscapedLinesStillEndInRealLineBreaks) {
    store_->SetString(options::Keys::kFindEscapes, "1");
    Run({"a\tb", "c\nd"}, [&](HWND dialog) {
        // The tab and the newline inside the lines turn into two visible characters each, while
        // the line ends added by the dialog remain real breaks.
        EXPECT_EQ(platform::GetWindowText(platform::GetDlgItem(dialog, kText)),
                  "a\\tb\r\nc\\nd\r\n");
    });
    store_->SetString(options::Keys::kFindEscapes, "0");
    Run({"a\tb"}, [](HWND) {});
    // With escapes off, the tab comes through unchanged.
    EXPECT_EQ(text_, "a\tb\r\n");
}

TEST_F(CFindCopyDlgTest, TheXmlViewIsFormattedOnceAndSimpleStringShowsTheTextBack) {
    // One line without breaks, so the breaks and the two-space indents seen below come from the
    // formatter.
    const std::string markup = "<root><item>value</item></root>";
    Run({markup}, [&](HWND dialog) {
        ASSERT_TRUE(UserClick(dialog, kXml));
        const std::string formatted = platform::GetWindowText(platform::GetDlgItem(dialog, kText));
        EXPECT_EQ(formatted, "<root>\r\n  <item>\r\n    value\r\n  </item>\r\n</root>\r\n");
        ASSERT_TRUE(UserClick(dialog, kSimple));
        EXPECT_EQ(platform::GetWindowText(platform::GetDlgItem(dialog, kText)), markup + "\r\n");
        ASSERT_TRUE(UserClick(dialog, kXml));
        // Returning to the XML view must give the identical text; formatting output that was
        // already formatted could add breaks or indents.
        EXPECT_EQ(platform::GetWindowText(platform::GetDlgItem(dialog, kText)), formatted);
    });
    EXPECT_EQ(store_->GetInt(options::Keys::kXmlView), 1);
}

TEST_F(CFindCopyDlgTest, MarkupThatDoesNotNestFallsBackToTheSimpleString) {
    Run({"<a></b>"}, [&](HWND dialog) {
        ASSERT_TRUE(UserClick(dialog, kXml));
        // The click is undone: the simple view is checked again, the XML choice is disabled and
        // the text stays as given.
        EXPECT_FALSE(Checked(dialog, kXml));
        EXPECT_TRUE(Checked(dialog, kSimple));
        EXPECT_FALSE(Enabled(dialog, kXml));
        EXPECT_EQ(platform::GetWindowText(platform::GetDlgItem(dialog, kText)), "<a></b>\r\n");
    });
    // The fallback is silent, with no warning raised during the run.
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(CFindCopyDlgTest, OkPutsTheSelectionOnTheClipboard) {
    platform::SetClipboardText("before");
    int result = Run({"copy this part"}, [&](HWND dialog) {
        // The end of the selection is exclusive, so 5 to 9 covers "this".
        TextEdit(dialog).SetSel(5, 9);
        ASSERT_TRUE(UserClick(dialog, platform::IDOK));
    });
    EXPECT_EQ(result, platform::IDOK);
    EXPECT_EQ(platform::GetClipboardText(), "this");

    // New clipboard contents make a copy on Cancel visible: it would replace "kept" with "copy".
    platform::SetClipboardText("kept");
    result = Run({"copy this part"}, [&](HWND dialog) {
        TextEdit(dialog).SetSel(0, 4);
        ASSERT_TRUE(UserClick(dialog, platform::IDCANCEL));
    });
    EXPECT_EQ(result, platform::IDCANCEL);
    EXPECT_EQ(platform::GetClipboardText(), "kept");
}

TEST_F(CFindCopyDlgTest, TheTextGrowsWithTheWindowAndTheButtonsKeepToTheRight) {
    Run({"x"}, [&](HWND dialog) {
        auto rect = [&](int id) {
            platform::RECT r;
            platform::GetWindowRect(platform::GetDlgItem(dialog, id), r);
            return r;
        };
        platform::RECT frame;
        ASSERT_TRUE(platform::GetWindowRect(dialog, frame));
        // Positions are taken before resizing and compared as differences, so the test does not
        // depend on the dialog's initial layout.
        const platform::RECT text = rect(kText), ok = rect(platform::IDOK),
                             matchCase = rect(kMatchCase);
        ASSERT_TRUE(platform::UserResize(dialog, frame.Width() + 80, frame.Height() + 40));
        // The text box takes up all the added space, OK moves with the right edge, and the match
        // case box stays in place.
        EXPECT_EQ(rect(kText).Width(), text.Width() + 80);
        EXPECT_EQ(rect(kText).Height(), text.Height() + 40);
        EXPECT_EQ(rect(platform::IDOK).left, ok.left + 80);
        EXPECT_EQ(rect(kMatchCase).left, matchCase.left);
    });
}

TEST_F(CFindCopyDlgTest, TheWindowHasAMinimumSizeAndIsRemembered) {
    // Asks for 100 by 100, below the minimum; the stored rectangle must show 460 by 200, which
    // proves both the clamping and the saving.
    Run({"x"}, [&](HWND dialog) { ASSERT_TRUE(platform::UserResize(dialog, 100, 100)); });
    EXPECT_EQ(store_->GetInt(options::SettingKey::FromText("findcopydlg\\right")) -
                  store_->GetInt(options::SettingKey::FromText("findcopydlg\\left")),
              460);
    EXPECT_EQ(store_->GetInt(options::SettingKey::FromText("findcopydlg\\bottom")) -
                  store_->GetInt(options::SettingKey::FromText("findcopydlg\\top")),
              200);
}

TEST_F(CFindCopyDlgTest, TheTextShowsTheStoredFontOrTheDefaultOne) {
    struct Case {
        const char* stored;  // nullptr: nothing stored yet
        const char* face;
        int height;
        int weight;
        int underline;
    };
    // The case with nothing stored has to come first, because a font written to the store stays
    // there for the following runs. In the stored text, the first number is the height, the fifth
    // the weight, the seventh the underline, and the name comes fourteenth.
    const Case cases[] = {
        {nullptr, "", -12, 400, 0},
        {"-16,0,0,0,300,0,1,0,0,0,0,2,49,Lucida Console,0", "Lucida Console", -16, 300, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "none");
        if (c.stored != nullptr) {
            store_->SetString(options::Keys::kFindFont, c.stored);
        }
        Run({"x"}, [&](HWND dialog) {
            platform::HFONT font = platform::GetFont(platform::GetDlgItem(dialog, kText));
            ASSERT_TRUE(font);
            EXPECT_STREQ(font->lfFaceName, c.face);
            EXPECT_EQ(font->lfHeight, c.height);
            EXPECT_EQ(font->lfWeight, c.weight);
            EXPECT_EQ(font->lfUnderline, c.underline);
        });
    }
}

}  // namespace
}  // namespace qm::stlview
