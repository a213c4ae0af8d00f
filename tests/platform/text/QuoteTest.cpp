/*
 * Checks that text turns into a C string literal on one line, with bytes from 0x80 up kept as they
 * are.
 */
#include <gtest/gtest.h>

#include "platform/text/Quote.h"

namespace qm::platform {
namespace {

TEST(Quote, EscapesQuotesBackslashesAndEveryControlCharacter) {
    struct Case {
        std::string_view text;
        const char* quoted;
    };
    // The literal is split after the nul because "\01" would be a single character. Octal escapes
    // take three digits for the same reason: nul then 1 gives \0001, which reads back
    // unambiguously.
    const Case cases[] = {
        {"", R"("")"},
        {"// NOTE: ", R"("// NOTE: ")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"line\nnext\ttab\rcr", R"("line\nnext\ttab\rcr")"},
        {std::string_view("\0"
                          "1\x1b[31m\x7f\x01",
                          9),
         R"("\0001\033[31m\177\001")"},
        {"caf\xC3\xA9 \x80", "\"caf\xC3\xA9 \x80\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quoted);
        EXPECT_EQ(CQuote(c.text), c.quoted);
    }
}

TEST(Quote, EscapeIsTheQuotedBodyWithItsDoubleQuotesLeftAlone) {
    EXPECT_EQ(CEscape("say \"hi\"\n\tback\\slash\x01"), R"(say "hi"\n\tback\\slash\001)");
    EXPECT_EQ(CEscape(""), "");
}

}  // namespace
}  // namespace qm::platform
