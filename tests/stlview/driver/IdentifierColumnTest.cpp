/*
 * Checks the 1-based column found for a name in a source line, and 0 where it is no whole
 * identifier there.
 */
#include <gtest/gtest.h>

#include "stlview/driver/IdentifierColumn.h"

namespace qm::stlview {
namespace {

TEST(IdentifierColumnTest, TheCaretGoesOnTheNameOnlyAsAWholeIdentifier) {
    struct Case {
        const char* line;
        const char* name;
        int column;
    };
    // In the second case primes2 at column 5 is passed over for primes at 14.
    const Case cases[] = {
        {"use(primes, rolls);", "rolls", 13},
        {"use(primes2, primes);", "primes", 14},
        {"x = a;", "a", 5},
        {"use(primes2);", "primes", 0},
        {"use(v);", "(v).x", 0},
        {"", "v", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(IdentifierColumn(c.line, c.name), c.column);
    }
}

}  // namespace
}  // namespace qm::stlview
