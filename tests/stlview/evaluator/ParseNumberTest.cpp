#include <gtest/gtest.h>

#include "stlview/evaluator/CContainerEvaluator.h"

namespace qm::stlview {
namespace {

TEST(ParseNumberTest, ReadsDecimalAsAtolAndPointersAsWholeHexValues) {
    struct Case {
        const char* text;
        int radix;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"", 10, 0},
        {"", 16, 0},
        {"42", 10, 42},
        {"  -7 rest", 10, -7},
        {"12abc", 10, 12},
        {"abc", 10, 0},
        {"0x1f", 10, 0},  // atol stops at the x
        {"0x1f", 16, 31},
        {"0x7ffff7a44380", 16, 0x7ffff7a44380LL},
        {"0xffffffffffffffff", 16, -1},  // an address kept as its bit pattern
        {"0x", 16, 0},
        {"0xzz", 16, 0},
        {"1f", 16, 0},  // no leading 0x: the pattern does not match
        {" 0x10", 16, 0},
        {"42", 8, 0},
        {"42", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " radix " + std::to_string(c.radix));
        EXPECT_EQ(CContainerEvaluator::ParseNumber(c.text, c.radix), c.expected);
    }
}

}  // namespace
}  // namespace qm::stlview
