/*
 * Checks the fixed texts of the exceptions and how CResultMap walks and searches its entries. Walk
 * relies on a count kept apart from the map, and both Walk and Find report missing elements by
 * throwing CQuillNoElements.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/CQuillException.h"
#include "engine/CResultMap.h"

namespace qm::engine {
namespace {

class Results : public CResultMap<std::map<std::string, int>> {
public:
    // The count is set anew after each insertion, as the map does not do it by itself. A key
    // already present keeps its first value and leaves the count unchanged.
    void Add(const std::string& key, int value) {
        Entries().emplace(key, value);
        SetCount(static_cast<std::int32_t>(Entries().size()));
    }
};

TEST(Exceptions, CarryTheirFixedTexts) {
    EXPECT_EQ(CQuillNoElements().Message(), "ERROR: No elements in class");
    EXPECT_EQ(CQuillFileWork().Message(), "ERROR: While work with file acquired error");
    EXPECT_EQ(CQuillLastRiched().Message(), "WARNING: Last Element riched by iterator");
    EXPECT_EQ(CQuillFileWork().SecondText(), " ");
}

TEST(ResultMap, WalksInByteOrderAndFindsByKey) {
    Results results;
    results.Add("b", 2);
    results.Add("\xE9", 3);  // bytes compare unsigned: after ASCII
    results.Add("a", 1);
    results.Add("ab", 4);  // a prefix sorts first
    std::string order;
    results.Walk([&](const auto& entry) { order += entry.first + ","; });
    EXPECT_EQ(order, "a,ab,b,\xE9,");
    EXPECT_EQ(results.Find("b")->second, 2);
}

TEST(ResultMap, EmptyWalkAndMissingKeyThrowNoElements) {
    Results results;
    int visits = 0;
    EXPECT_THROW(results.Walk([&](const auto&) { ++visits; }), CQuillNoElements);
    EXPECT_EQ(visits, 0);
    results.Add("a", 1);
    try {
        results.Find("missing");
        FAIL() << "no exception";
    } catch (const CQuillException& e) {
        EXPECT_EQ(e.Message(), "ERROR: No elements in class");
    }
}

TEST(ResultMap, ACountDroppedToZeroDuringAWalkEndsIt) {
    Results results;
    results.Add("a", 1);
    results.Add("b", 2);
    int visits = 0;
    // The map still holds two entries, but the visit of "a" sets the count to 0. Walk notices this
    // after the visit and throws before it reaches "b".
    EXPECT_THROW(results.Walk([&](const auto&) {
        ++visits;
        results.SetCount(0);
    }),
                 CQuillNoElements);
    EXPECT_EQ(visits, 1);
}

}  // namespace
}  // namespace qm::engine
