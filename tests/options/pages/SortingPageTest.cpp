/*
 * Exercises the sorting page, which splits a fixed set of columns between an available and a
 * chosen list and edits a parse time and a show time. The tests prepare the store, act as the user
 * in an open sheet and compare the controls with what is stored after closing. The two times are
 * kept in ascending order and within 10000 to 100000, and a value outside that range blocks OK.
 * Moved columns go to the end of the receiving list, so the order of moves matters.
 */
#include <gtest/gtest.h>

#include "PageFixture.h"
#include "options/pages/CShtSorting.h"
#include "platform/win/ListBox.h"
#include "platform/win/UpDown.h"

namespace qm::options {
namespace {

using namespace platform;
using Page = CShtSorting;
using Strings = std::vector<std::string>;

// The order counts: a fresh page must show and store the columns in exactly this sequence.
const Strings kColumns = {"file name", "file directory", "file extension", "search keyword",
                          "search results"};

class SortingPageTest : public PageFixture {
protected:
    // Returns the rows of either list box, chosen by control id, from top to bottom.
    Strings Items(int id) const {
        Strings items;
        auto* list = &ItemOf<ListBox>(page_, id);
        for (int i = 0; i < list->GetCount(); ++i) {
            items.push_back(list->GetText(i));
        }
        return items;
    }
    Page page_{&store_};
};

TEST_F(SortingPageTest, AFreshPageOffersTheFiveColumnsAndStoresThemAsAvailable) {
    Show({&page_}, [&](ModalRequest&) {
        EXPECT_EQ(TextOf(page_, Page::kParseTimeEdit), "10000");
        EXPECT_EQ(TextOf(page_, Page::kShowTimeEdit), "20000");
        EXPECT_EQ(Items(Page::kAvailableList), kColumns);
        EXPECT_TRUE(Items(Page::kChosenList).empty());
        // The show spin's lower bound follows the parse time, which is 10000 here, so both spins
        // start with the same range.
        for (int spin : {Page::kParseTimeSpin, Page::kShowTimeSpin}) {
            EXPECT_EQ(ItemOf<UpDown>(page_, spin).Low(), 10000);
            EXPECT_EQ(ItemOf<UpDown>(page_, spin).High(), 100000);
        }
    });
    EXPECT_EQ(store_.GetList(options::Keys::kAvailableColumns), kColumns);
    EXPECT_TRUE(store_.GetList(options::Keys::kOutputColumns).empty());
    // An empty list leaves no numbered entry behind, not even the first.
    EXPECT_EQ(store_.Entries().count("sorting_optdlg\\output1"), 0u);
    EXPECT_EQ(store_.GetInt(options::Keys::kParseTime), 10000);
    EXPECT_EQ(store_.GetInt(options::Keys::kShowTime), 20000);
}

TEST_F(SortingPageTest, OutputColumnsSetByHandLeaveTheOthersAvailable) {
    // "File Name" differs in case from the built-in "file name", yet must still take that column
    // out of the available list. Its own spelling is kept on screen and in the store.
    store_.SetList(options::Keys::kOutputColumns, {"File Name", "search results"});
    Show({&page_}, [&](ModalRequest&) {
        EXPECT_EQ(Items(Page::kChosenList), (Strings{"File Name", "search results"}));
        EXPECT_EQ(Items(Page::kAvailableList),
                  (Strings{"file directory", "file extension", "search keyword"}));
    });
    EXPECT_EQ(store_.GetList(options::Keys::kAvailableColumns),
              (Strings{"file directory", "file extension", "search keyword"}));
    EXPECT_EQ(store_.GetList(options::Keys::kOutputColumns),
              (Strings{"File Name", "search results"}));
}

// The stored pair 50000 and 30000 appears as 30000 and 50000. Typing 90000 as the parse time
// reverses it again, and closing stores 50000 and 90000.
TEST_F(SortingPageTest, AShowTimeBelowTheParseTimeIsShownAndSavedSwapped) {
    store_.SetInt(options::Keys::kParseTime, 50000);
    store_.SetInt(options::Keys::kShowTime, 30000);
    Show({&page_}, [&](ModalRequest&) {
        EXPECT_EQ(TextOf(page_, Page::kParseTimeEdit), "30000");
        EXPECT_EQ(TextOf(page_, Page::kShowTimeEdit), "50000");
        // Typed reversed again: saved the right way round.
        EXPECT_TRUE(UserType(page_.Handle(), Page::kParseTimeEdit, "90000"));
    });
    EXPECT_EQ(store_.GetInt(options::Keys::kParseTime), 50000);
    EXPECT_EQ(store_.GetInt(options::Keys::kShowTime), 90000);
}

TEST_F(SortingPageTest, ColumnsMoveInTheOrderChosen) {
    Show({&page_}, [&](ModalRequest&) {
        HWND self = page_.Handle();
        // Row 3 is "search keyword". Taking it out does not shift row 0, so the next move takes
        // "file name", and the chosen list keeps the order of the moves.
        EXPECT_TRUE(UserSelectRows(self, Page::kAvailableList, {3}));
        EXPECT_TRUE(UserClick(self, Page::kMoveRight));
        EXPECT_TRUE(UserSelectRows(self, Page::kAvailableList, {0}));
        EXPECT_TRUE(UserClick(self, Page::kMoveRight));
        EXPECT_EQ(Items(Page::kChosenList), (Strings{"search keyword", "file name"}));
        EXPECT_EQ(Items(Page::kAvailableList),
                  (Strings{"file directory", "file extension", "search results"}));
    });
    EXPECT_EQ(store_.GetList(options::Keys::kOutputColumns),
              (Strings{"search keyword", "file name"}));
    EXPECT_EQ(store_.GetList(options::Keys::kAvailableColumns),
              (Strings{"file directory", "file extension", "search results"}));
}

TEST_F(SortingPageTest, TheDoubleArrowsMoveEverySelectedItemInPositionOrder) {
    store_.SetList(options::Keys::kOutputColumns, {"file name"});
    store_.SetList(options::Keys::kAvailableColumns,
                   {"file directory", "file extension", "search keyword", "search results"});
    Show({&page_}, [&](ModalRequest&) {
        HWND self = page_.Handle();
        // The rows are selected as 3, 0, 2 but move as 0, 2, 3, behind the "file name" already
        // chosen.
        EXPECT_TRUE(UserSelectRows(self, Page::kAvailableList, {3, 0, 2}));
        EXPECT_TRUE(UserClick(self, Page::kMoveAllRight));
        EXPECT_EQ(Items(Page::kChosenList),
                  (Strings{"file name", "file directory", "search keyword", "search results"}));
        EXPECT_EQ(Items(Page::kAvailableList), Strings{"file extension"});
        // Rows 0 and 1 are now "file name" and "file directory"; they go behind "file extension"
        // instead of back to their default places.
        EXPECT_TRUE(UserSelectRows(self, Page::kChosenList, {0, 1}));
        EXPECT_TRUE(UserClick(self, Page::kMoveAllLeft));
        // After that move the chosen list holds "search keyword" and "search results", so row 1 is
        // "search results".
        EXPECT_TRUE(UserSelectRows(self, Page::kChosenList, {1}));
        EXPECT_TRUE(UserClick(self, Page::kMoveLeft));
    });
    EXPECT_EQ(store_.GetList(options::Keys::kOutputColumns), Strings{"search keyword"});
    EXPECT_EQ(store_.GetList(options::Keys::kAvailableColumns),
              (Strings{"file extension", "file name", "file directory", "search results"}));
}

// The show time of 50000 is valid by itself, but the parse time of 5 is below 10000. Neither is
// stored, so the page saves its values together or not at all, and on Cancel the refusal stays
// silent.
TEST_F(SortingPageTest, CancelWithARefusedValueStoresNoneOfItsValuesAndShowsNoBox) {
    store_.SetInt(options::Keys::kParseTime, 12000);
    store_.SetInt(options::Keys::kShowTime, 30000);
    Show(
        {&page_},
        [&](ModalRequest&) {
            EXPECT_TRUE(UserType(page_.Handle(), Page::kShowTimeEdit, "50000"));
            EXPECT_TRUE(UserType(page_.Handle(), Page::kParseTimeEdit, "5"));
        },
        IDCANCEL);
    EXPECT_EQ(Boxes(), Strings{});
    EXPECT_EQ(store_.GetInt(options::Keys::kParseTime), 12000);
    EXPECT_EQ(store_.GetInt(options::Keys::kShowTime), 30000);
}

TEST_F(SortingPageTest, AValueOutOfRangeKeepsTheSheetOpenAndTheParseTimeBoundsTheShowSpin) {
    int refusals = 0;
    Show({&page_}, [&](ModalRequest& sheet) {
        HWND self = page_.Handle();
        EXPECT_TRUE(UserType(self, Page::kShowTimeEdit, "200000"));
        // This is an extra OK inside the callback. Show clicks OK again when the callback returns,
        // so the edits must hold valid values by then or the sheet would not close.
        EXPECT_TRUE(UserClick(sheet.window, IDOK));
        EXPECT_TRUE(sheet.window.IsWindow());  // refused, still open
        // Counted here, before the valid values are typed, so that the refusal is tied to this
        // click.
        refusals = static_cast<int>(Boxes().size());
        EXPECT_TRUE(UserType(self, Page::kShowTimeEdit, "40000"));
        EXPECT_TRUE(UserType(self, Page::kParseTimeEdit, "30000"));
        // The bound follows the value last taken from the controls.
        EXPECT_TRUE(page_.UpdateData(true));
        // 30001 is typed but not yet taken over by UpdateData, so the spin's lower bound stays at
        // 30000. Closing the sheet still stores 30001.
        EXPECT_TRUE(UserType(self, Page::kParseTimeEdit, "30001"));
        EXPECT_EQ(ItemOf<UpDown>(page_, Page::kShowTimeSpin).Low(), 30000);
        EXPECT_EQ(ItemOf<UpDown>(page_, Page::kShowTimeSpin).High(), 100000);
    });
    EXPECT_EQ(refusals, 1);
    // Still one box after closing, so the second OK was accepted without a message.
    EXPECT_EQ(Boxes(), Strings{"Quillmark: Please enter an integer between 10000 and 100000."});
    EXPECT_EQ(store_.GetInt(options::Keys::kParseTime), 30001);
    EXPECT_EQ(store_.GetInt(options::Keys::kShowTime), 40000);
}

}  // namespace
}  // namespace qm::options
