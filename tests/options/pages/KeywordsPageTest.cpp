/*
 * Exercises the keyword page by typing, selecting and clicking in an open sheet, then comparing
 * the list box, the edits and the stored lists. Keywords and descriptions are two parallel lists
 * paired by position, so the tests check both after a change. Add passes over a duplicate
 * silently, while Apply refuses one with a message box. The last test works on KeywordList
 * directly, without a window.
 */
#include <gtest/gtest.h>

#include "PageFixture.h"
#include "options/pages/CShtKeywords.h"
#include "platform/win/ListBox.h"

namespace qm::options {
namespace {

using namespace platform;
using Page = CShtKeywords;
using Strings = std::vector<std::string>;

class KeywordsPageTest : public PageFixture {
protected:
    // Reads the rows from the control itself, so the result is what the user sees rather than the
    // page's own data.
    static Strings ListItems(const Page& page) {
        Strings items;
        auto* list = &ItemOf<ListBox>(page, Page::kKeywordList);
        for (int i = 0; i < list->GetCount(); ++i) {
            items.push_back(list->GetText(i));
        }
        return items;
    }
    static bool Enabled(const Page& page, int id) { return IsWindowEnabled(page.GetDlgItem(id)); }
    // Fills both edits, replacing their text, but changes no entry; that takes a click on Add or
    // Apply afterwards.
    static void Enter(const Page& page, const std::string& keyword, const std::string& comment) {
        EXPECT_TRUE(UserType(page.Handle(), Page::kKeywordEdit, keyword));
        EXPECT_TRUE(UserType(page.Handle(), Page::kCommentsEdit, comment));
    }
    Page page_{&store_};
};

// Nothing has been stored yet, so these are the defaults. The page selects the first entry and
// fills the edits itself, and that filling must not enable Apply.
TEST_F(KeywordsPageTest, TheDefaultsShowOneEntryAndTheExtensions) {
    EXPECT_EQ(
        Show({&page_},
             [&](ModalRequest&) {
                 EXPECT_EQ(ListItems(page_), Strings{"// NOTE: "});
                 EXPECT_EQ(ItemOf<ListBox>(page_, Page::kKeywordList).GetCurSel(), 0);
                 EXPECT_EQ(TextOf(page_, Page::kKeywordEdit), "// NOTE: ");
                 EXPECT_EQ(TextOf(page_, Page::kCommentsEdit), "Carefully read notes about code");
                 EXPECT_EQ(TextOf(page_, Page::kExtensionsEdit), ".cpp;.hpp;.hxx;.cxx;.c;.h;");
                 EXPECT_TRUE(Enabled(page_, Page::kDeleteButton));
                 EXPECT_FALSE(Enabled(page_, Page::kApplyButton));
                 // The user's typing enables Apply.
                 EXPECT_TRUE(UserType(page_.Handle(), Page::kCommentsEdit, "x"));
                 EXPECT_TRUE(Enabled(page_, Page::kApplyButton));
             }),
        IDOK);
    EXPECT_EQ(page_.helpId, 0x30000003u);
}

TEST_F(KeywordsPageTest, AddingSortsBytewiseAndADuplicateKeepsTheOldDescription) {
    Show({&page_}, [&](ModalRequest&) {
        Enter(page_, "alpha", "last");
        EXPECT_TRUE(UserClick(page_.Handle(), Page::kAddButton));
        Enter(page_, "Zeta", "upper case first");
        EXPECT_TRUE(UserClick(page_.Handle(), Page::kAddButton));
        // Byte order puts '/' (0x2F) before 'Z' (0x5A) and 'Z' before 'a' (0x61), so "Zeta"
        // precedes "alpha".
        EXPECT_EQ(ListItems(page_), (Strings{"// NOTE: ", "Zeta", "alpha"}));
        EXPECT_FALSE(Enabled(page_, Page::kApplyButton));
        Enter(page_, "alpha", "a second alpha");
        EXPECT_TRUE(UserClick(page_.Handle(), Page::kAddButton));
        EXPECT_EQ(ListItems(page_), (Strings{"// NOTE: ", "Zeta", "alpha"}));
        // An empty keyword is ignored, so the count stays at 3.
        Enter(page_, "", "no keyword");
        EXPECT_TRUE(UserClick(page_.Handle(), Page::kAddButton));
        EXPECT_EQ(ListItems(page_).size(), 3u);
        // Selecting row 2 brings the entry back into the edits; "last" shows that the second
        // "alpha" did not overwrite the description.
        EXPECT_TRUE(UserSelectRows(page_.Handle(), Page::kKeywordList, {2}));
        EXPECT_EQ(TextOf(page_, Page::kKeywordEdit), "alpha");
        EXPECT_EQ(TextOf(page_, Page::kCommentsEdit), "last");
    });
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(store_.GetList(options::Keys::kKeywords), (Strings{"// NOTE: ", "Zeta", "alpha"}));
    EXPECT_EQ(store_.GetList(options::Keys::kDescriptions),
              (Strings{"Carefully read notes about code", "upper case first", "last"}));
}

TEST_F(KeywordsPageTest, ApplyReplacesTheSelectedEntryAndRefusesAnotherEntrysKeyword) {
    // page_ already exists at this point but still shows these lists, so it can't have fixed its
    // entries at construction.
    store_.SetList(options::Keys::kKeywords, {"// NOTE: ", "TODO: "});
    store_.SetList(options::Keys::kDescriptions, {"notes"});  // the second has no description
    Show({&page_}, [&](ModalRequest&) {
        EXPECT_TRUE(UserSelectRows(page_.Handle(), Page::kKeywordList, {1}));
        EXPECT_EQ(TextOf(page_, Page::kCommentsEdit), "");
        EXPECT_TRUE(UserType(page_.Handle(), Page::kCommentsEdit, "things to do"));
        EXPECT_TRUE(UserClick(page_.Handle(), Page::kApplyButton));
        EXPECT_FALSE(Enabled(page_, Page::kApplyButton));
        EXPECT_TRUE(UserSelectRows(page_.Handle(), Page::kKeywordList, {1}));
        // Entry 1 tries to take the keyword of entry 0; the list must stay as it was.
        EXPECT_TRUE(UserType(page_.Handle(), Page::kKeywordEdit, "// NOTE: "));
        EXPECT_TRUE(UserClick(page_.Handle(), Page::kApplyButton));
        EXPECT_EQ(ListItems(page_), (Strings{"// NOTE: ", "TODO: "}));
    });
    EXPECT_EQ(Boxes(), Strings{"Error: Keyword must be unique. Please change keyword"});
    EXPECT_EQ(store_.GetList(options::Keys::kDescriptions), (Strings{"notes", "things to do"}));
}

TEST_F(KeywordsPageTest, DeletingTheLastEntryEmptiesTheEditsAndSavesEmptyLists) {
    Show({&page_}, [&](ModalRequest&) {
        EXPECT_TRUE(UserClick(page_.Handle(), Page::kDeleteButton));
        EXPECT_TRUE(ListItems(page_).empty());
        EXPECT_EQ(TextOf(page_, Page::kKeywordEdit), "");
        EXPECT_EQ(TextOf(page_, Page::kCommentsEdit), "");
        EXPECT_FALSE(Enabled(page_, Page::kDeleteButton));
    });
    EXPECT_TRUE(store_.GetList(options::Keys::kKeywords).empty());
    EXPECT_TRUE(store_.GetList(options::Keys::kDescriptions).empty());
    // The first keyword's entry must be gone from the store, not merely hold an empty text.
    EXPECT_EQ(store_.Entries().count(options::Keys::kFirstKeyword.Text()), 0u);
}

// Closing with IDCANCEL does not discard edits on this page: both the typed extensions and the
// added keyword are stored.
TEST_F(KeywordsPageTest, CancelStillSavesWhatThePageHolds) {
    Show(
        {&page_},
        [&](ModalRequest&) {
            EXPECT_TRUE(UserType(page_.Handle(), Page::kExtensionsEdit, ".cc;"));
            Enter(page_, "HACK", "");
            EXPECT_TRUE(UserClick(page_.Handle(), Page::kAddButton));
        },
        IDCANCEL);
    EXPECT_EQ(store_.GetString(options::Keys::kExtensions), ".cc;");
    EXPECT_EQ(store_.GetList(options::Keys::kKeywords), (Strings{"// NOTE: ", "HACK"}));
}

TEST(KeywordList, RebuildKeepsTheFirstOfEqualKeywordsAndPairsByPosition) {
    // Five keywords meet three descriptions: b-1, a-2, b-3, and the last two get empty ones. The
    // second "b" is dropped together with its "3".
    KeywordList list{{"b", "a", "b", "\xc3\xa9", "B"}, {"1", "2", "3"}};
    list.Rebuild();
    // The order is by unsigned byte: 0x42, 0x61, 0x62, 0xC3. Compared as signed chars, the last
    // keyword would come first.
    EXPECT_EQ(list.keywords, (Strings{"B", "a", "b", "\xc3\xa9"}));
    EXPECT_EQ(list.descriptions, (Strings{"", "2", "1", ""}));
    // FindOther skips the index it is given: "a" sits at 1, so leaving out 1 finds nothing (-1)
    // and leaving out 0 finds 1.
    EXPECT_EQ(list.FindOther("a", 1), -1);
    EXPECT_EQ(list.FindOther("a", 0), 1);
}

}  // namespace
}  // namespace qm::options
