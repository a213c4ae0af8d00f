#include <gtest/gtest.h>

#include <cstring>

#include "PageFixture.h"
#include "options/pages/CShtSTLDbg.h"
#include "platform/win/Button.h"
#include "platform/win/UpDown.h"

namespace qm::options {
namespace {

using namespace platform;
using Page = CShtSTLDbg;

class StlDebugPageTest : public PageFixture {
protected:
    int Check(int id) const { return ItemOf<Button>(page_, id).GetCheck(); }
    bool Enabled(int id) const { return IsWindowEnabled(page_.GetDlgItem(id)); }
    // What a later start of the add-in would read from the registry.
    static bool StoredInRegistry(const std::string& key) {
        SettingsStore fresh(HKEY_CURRENT_USER, kSettingsKeyPath);
        EXPECT_TRUE(fresh.Load().ok());
        return fresh.Entries().count(key) != 0;
    }
    Page page_{&store_};
};

TEST_F(StlDebugPageTest, AFreshStoreShowsTheDefaultsAndTheRanges) {
    Show({&page_}, [&](ModalRequest&) {
        EXPECT_EQ(Check(Page::kAutoTypeCheck), BST_CHECKED);
        EXPECT_EQ(Check(Page::kAutoExpandCheck), BST_CHECKED);
        EXPECT_EQ(Check(Page::kViewerEscapesCheck), BST_UNCHECKED);
        EXPECT_EQ(Check(Page::kFindEscapesCheck), BST_CHECKED);
        EXPECT_EQ(TextOf(page_, Page::kExpandEdit), "400");
        EXPECT_EQ(TextOf(page_, Page::kViewerHistoryEdit), "20");
        EXPECT_EQ(TextOf(page_, Page::kFindHistoryEdit), "20");
        for (int id : {Page::kExpandLabel, Page::kExpandEdit, Page::kExpandSpin}) {
            EXPECT_TRUE(Enabled(id)) << id;
        }
        const struct {
            int id, high;
        } spins[] = {{Page::kExpandSpin, 1000},
                     {Page::kViewerHistorySpin, 50},
                     {Page::kFindHistorySpin, 50}};
        for (const auto& spin : spins) {
            EXPECT_EQ(ItemOf<UpDown>(page_, spin.id).Low(), 0);
            EXPECT_EQ(ItemOf<UpDown>(page_, spin.id).High(), spin.high);
        }
    });
    EXPECT_EQ(page_.helpId, 0x30000005u);
}

TEST_F(StlDebugPageTest, AutoExpandOffDisablesItsControlsAndKeepsTheSize) {
    Show({&page_}, [&](ModalRequest&) {
        EXPECT_TRUE(UserType(page_.Handle(), Page::kExpandEdit, "123"));
        EXPECT_TRUE(UserClick(page_.Handle(), Page::kAutoExpandCheck));
        for (int id : {Page::kExpandLabel, Page::kExpandEdit, Page::kExpandSpin}) {
            EXPECT_FALSE(Enabled(id)) << id;
        }
        EXPECT_TRUE(UserClick(page_.Handle(), Page::kViewerEscapesCheck));
    });
    EXPECT_EQ(store_.GetInt(options::Keys::kAutoExpand), 0);
    EXPECT_EQ(store_.GetInt(options::Keys::kViewerExpandBelow), 123);
    EXPECT_EQ(store_.GetInt(options::Keys::kViewerEscapes), 1);
    EXPECT_EQ(store_.GetInt(options::Keys::kAutoType), 1);
}

TEST_F(StlDebugPageTest, ValuesOutsideTheirRangesAreRefusedOnOk) {
    const struct {
        int id;
        const char* text;
        const char* refusal;
    } cases[] = {
        {Page::kExpandEdit, "1001", "Please enter an integer between 0 and 1000."},
        {Page::kViewerHistoryEdit, "51", "Please enter an integer between 0 and 50."},
        {Page::kFindHistoryEdit, "99", "Please enter an integer between 0 and 50."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Page page(&store_);
        std::size_t before = Boxes().size();
        Show({&page}, [&](ModalRequest& sheet) {
            EXPECT_TRUE(UserType(page.Handle(), c.id, c.text));
            EXPECT_TRUE(UserClick(sheet.window, IDOK));
            EXPECT_TRUE(sheet.window.IsWindow());
            EXPECT_TRUE(UserType(page.Handle(), c.id, "7"));
        });
        ASSERT_EQ(Boxes().size(), before + 1);
        EXPECT_EQ(Boxes().back(), std::string("Quillmark: ") + c.refusal);
    }
    EXPECT_EQ(store_.GetInt(options::Keys::kFindHistoryLimit), 7);
}

TEST_F(StlDebugPageTest, ClearHistoryReachesTheRegistryAtOnceEvenWithCancel) {
    store_.SetList(options::Keys::kViewerHistory, {"v", "m"});
    store_.SetList(options::Keys::kFindHistory, {"needle"});
    store_.Save();
    ASSERT_TRUE(StoredInRegistry("history\\history2"));
    Show(
        {&page_},
        [&](ModalRequest&) {
            EXPECT_TRUE(UserClick(page_.Handle(), Page::kClearViewerHistory));
            EXPECT_FALSE(StoredInRegistry("history\\history1"));
            EXPECT_FALSE(StoredInRegistry("history\\history2"));
            EXPECT_TRUE(StoredInRegistry("findhistory\\history1"));
            EXPECT_TRUE(UserClick(page_.Handle(), Page::kClearFindHistory));
            EXPECT_FALSE(StoredInRegistry("findhistory\\history1"));
        },
        IDCANCEL);
    EXPECT_TRUE(store_.GetList(options::Keys::kViewerHistory).empty());
    EXPECT_TRUE(store_.GetList(options::Keys::kFindHistory).empty());
    EXPECT_FALSE(StoredInRegistry("history\\history1"));
}

TEST_F(StlDebugPageTest, TheFontButtonsChooseEachFontThroughTheFontDialog) {
    int dialogs = 0;
    onOther = [&](ModalRequest& request) {
        ASSERT_EQ(request.kind, ModalKind::FontDialog);
        ASSERT_NE(request.font, nullptr);
        ++dialogs;
        std::strcpy(request.font->lfFaceName, dialogs == 1 ? "Courier" : "Lucida");
        request.answer = dialogs == 1 ? IDOK : IDCANCEL;
    };
    Show({&page_}, [&](ModalRequest&) {
        EXPECT_TRUE(UserClick(page_.Handle(), Page::kViewerFontButton));
        EXPECT_TRUE(UserClick(page_.Handle(), Page::kFindFontButton));
    });
    EXPECT_EQ(dialogs, 2);
    EXPECT_NE(store_.GetString(options::Keys::kViewerFont).find(",Courier,"), std::string::npos);
    EXPECT_EQ(store_.GetString(options::Keys::kFindFont).find("Lucida"), std::string::npos);
    EXPECT_EQ(std::string(page_.viewerFont.LogFont().lfFaceName), "Courier");
}

}  // namespace
}  // namespace qm::options
