/*
 * Pins down which identifier belongs to a column counted from 1, including columns outside the
 * line.
 */
#include <gtest/gtest.h>

#include "addin/stlview/IdentifierAtColumn.h"

namespace qm::addin {
namespace {

TEST(IdentifierAtColumnTest, TakesTheIdentifierAroundTheColumn) {
    struct Case {
        const char* line;
        int column;
        const char* identifier;
    };
    // In "a + b2_c" column 3 is the plus, 4 the space and 5 the b; column 4 already finds b2_c,
    // which begins right after it.
    const Case cases[] = {
        {"vec.size();", 2, "vec"},
        {"abc", 1, "abc"},
        {"  total += item_count;", 40, ""},
        {"  total += item_count", 40, "item_count"},
        {"  total += item_count;", 0, ""},
        {"a + b2_c", 5, "b2_c"},
        {"a + b2_c", 3, ""},
        {"a + b2_c", 4, "b2_c"},
        {"", 3, ""},
        {"x", -4, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " @" + std::to_string(c.column));
        EXPECT_EQ(IdentifierAtColumn(c.line, c.column), c.identifier);
    }
}

}  // namespace
}  // namespace qm::addin
