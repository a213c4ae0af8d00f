#include <gtest/gtest.h>

#include "EvaluatorHarness.h"
#include "FixtureSession.h"
#include "FixtureValues.h"
#include "stlview/evaluator/CEvaluatorSet.h"

// The fixture's corrupt containers through real gdb, with the snapshot and
// without: every walk of their whole garbage size ends at the container's
// real end, at a cost that grows with the elements it has, and leaves the
// program's memory as it was.
namespace qm::stlview {
namespace {

using host::standin::GdbMiDebugger;

constexpr int kMap = 2;
constexpr int kList = 6;

struct Case {
    int kind;
    const char* name;
    int count;  // the real elements
};

const Case kCases[] = {
    {kList, "loopList", fixture::kCorruptCount},  // the last node links to the second
    {kList, "longLoopList", fixture::kLongLoopCount},
    {kList, "nullList", fixture::kCorruptCount},
    {kList, "unmappedList", fixture::kCorruptCount},
    {kMap, "sizedMap", fixture::kCorruptCount},  // the successor climbs back to the header
    {kMap, "sizedLongMap", fixture::kLongCount},
    {kMap, "loopMap", fixture::kCorruptCount},  // the rightmost node's right is the leftmost
    {kMap, "nullMap", fixture::kCorruptCount},
    {kMap, "unmappedMap", fixture::kCorruptCount},
};

// Debugger reads per element a sound walk stays under (a tree's successor
// climbs and descends; each parked pointer costs a few more).
constexpr std::size_t kReadsPerElement = 40;
constexpr std::size_t kReadsPerWalk = 40;

class GdbCorruptContainerTest : public ::testing::TestWithParam<bool> {};

TEST_P(GdbCorruptContainerTest, AWalkOfAGarbageSizeEndsAtTheRealEnd) {
    std::string error;
    auto gdb = fixture::StartAtCheckpoint(&error, GetParam());
    ASSERT_TRUE(gdb) << error;
    ASSERT_EQ(gdb->UsesSnapshot(), GetParam());
    CEvaluatorSet set(gdb);
    test::FakeViewer viewer;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string n = "(" + std::string(c.name) + ")";
        const std::string parked =
            c.kind == kList ? n + "._Head->_Next" : n + "._Tr._Head->_Left->_Left";
        CContainerEvaluator& evaluator = *set.GetEvaluator(c.kind);
        const std::string before = evaluator.EvaluateText(parked);
        ASSERT_FALSE(before.empty());
        evaluator.SetVariableName(c.name);
        ASSERT_TRUE(evaluator.Prepare());
        ASSERT_EQ(evaluator.GetSize(), static_cast<int>(fixture::kCorruptSize));
        evaluator.SetProgressWindow(viewer.Progress());
        const std::size_t reads = gdb->EvaluationCount();
        ASSERT_TRUE(evaluator.Start(0, evaluator.GetSize()));
        ASSERT_TRUE(viewer.WaitDone());
        EXPECT_LT(gdb->EvaluationCount() - reads,
                  kReadsPerWalk + kReadsPerElement * static_cast<std::size_t>(c.count));
        ASSERT_EQ(evaluator.GetCount(), c.count);
        for (int i = 0; i < c.count; ++i) {
            if (c.kind == kList) {
                EXPECT_EQ(evaluator.GetValue(i), std::to_string(fixture::ListValue(i))) << i;
            } else {
                EXPECT_EQ(evaluator.GetValue(i), std::to_string(fixture::MapKey(i))) << i;
                EXPECT_EQ(evaluator.GetSecond(i), std::to_string(fixture::MapValue(i))) << i;
            }
        }
        EXPECT_EQ(evaluator.EvaluateText(parked), before);
        EXPECT_EQ(evaluator.EvaluateText("*&" + parked), before) << "as gdb itself reads it";
    }
}

INSTANTIATE_TEST_SUITE_P(SnapshotOnAndOff, GdbCorruptContainerTest, ::testing::Bool());

}  // namespace
}  // namespace qm::stlview
