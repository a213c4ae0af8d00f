// A LineTextMap that is lent a text keeps the pieces of it as places, not
// copies, and makes them its own before the text may change.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/LineTextMap.h"

namespace qm::engine {
namespace {

std::string TextOf(const LineTextMap& map, std::int32_t line) {
    auto it = map.find(line);
    return it == map.end() ? "<none>" : std::string(map.Text(*it));
}

TEST(LineTextMap, PiecesOfALentTextAreNotCopiedOthersAre) {
    std::string window = "alpha beta gamma";
    const std::string_view lent = window;
    const std::string elsewhere = "own";
    LineTextMap map;
    map.Lend(&lent);
    ASSERT_TRUE(map.Insert(1, lent.substr(0, 5)));
    ASSERT_TRUE(map.Insert(2, lent.substr(6)));  // to the text's very end
    ASSERT_TRUE(map.Insert(3, elsewhere));
    EXPECT_FALSE(map.Insert(1, lent.substr(6, 4)));  // the first text of a line stays
    EXPECT_EQ(map.TextBytes(), elsewhere.size());    // only the piece from elsewhere
    EXPECT_EQ(TextOf(map, 1), "alpha");
    EXPECT_EQ(TextOf(map, 2), "beta gamma");
    EXPECT_EQ(TextOf(map, 3), "own");
}

TEST(LineTextMap, WhatStaysAfterEraseBelowNoLongerNeedsTheLentText) {
    // Every way EraseBelow can end: some lines dropped, none, all.
    struct Case {
        const char* name;
        std::int32_t below;
        std::vector<std::int32_t> staying;
    };
    const std::vector<Case> cases = {
        {"some dropped", 2, {2, 3}},
        {"none dropped", 1, {1, 2, 3}},
        {"all dropped", 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string window = "one two three";
        const std::string_view lent = window;
        LineTextMap map;
        map.Lend(&lent);
        map.Insert(1, lent.substr(0, 3));
        map.Insert(2, lent.substr(4, 3));
        map.Insert(3, lent.substr(8));
        map.EraseBelow(c.below);
        window.assign(window.size(), '#');  // the next window's bytes
        const std::vector<std::string> texts = {"one", "two", "three"};
        ASSERT_EQ(map.size(), c.staying.size());
        for (std::int32_t line : c.staying) {
            EXPECT_EQ(TextOf(map, line), texts[static_cast<std::size_t>(line - 1)]) << line;
        }
        // The lending has ended: a piece of the old text is copied now.
        const std::string_view later = lent.substr(0, 4);
        map.Insert(9, later);
        window.assign(window.size(), '*');
        EXPECT_EQ(TextOf(map, 9), "####");
    }
}

TEST(LineTextMap, MergingAMapThatBorrowsCopiesItsTexts) {
    std::string window = "first second";
    const std::string_view lent = window;
    LineTextMap borrowing;
    borrowing.Lend(&lent);
    borrowing.Insert(1, lent.substr(0, 5));
    borrowing.Insert(4, lent.substr(6));
    LineTextMap own;
    own.Insert(1, "kept");
    own.Insert(2, "two");
    own.MergeAbsent(borrowing);
    window.assign(window.size(), '#');
    ASSERT_EQ(own.size(), 3u);
    EXPECT_EQ(TextOf(own, 1), "kept");
    EXPECT_EQ(TextOf(own, 2), "two");
    EXPECT_EQ(TextOf(own, 4), "second");
}

}  // namespace
}  // namespace qm::engine
