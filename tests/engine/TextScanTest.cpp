/*
 * Checks the scanners that find keywords and block comments in a whole file's text and store one
 * text per line number in a LineTextMap. Long lines are treated in pieces of at most kReadLimit
 * characters, and a zero byte ends the text of its line. The first text stored for a line stays,
 * so later pieces or merged maps cannot replace it.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/TextScan.h"

namespace qm::engine {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::pair<std::int32_t, std::string>>;

// Copies each text into a string of its own, so that results can be compared with plain expected
// lists.
Lines ToLines(const LineTextMap& map) {
    Lines lines;
    for (const auto& entry : map) {
        lines.emplace_back(entry.line, std::string(map.Text(entry)));
    }
    return lines;
}

SourceText Text(std::string content) {
    SourceText text;
    text.Assign(std::move(content));
    return text;
}

TEST(ScanKeyword, MatchesBytesExactlyAnywhereInALine) {
    struct Case {
        const char* name;
        std::string content;
        std::string keyword;
        Lines expected;
    };
    // In "////// x" the match starts at the fifth slash, the first place where two slashes and a
    // blank follow each other. The row with zero bytes needs the s suffix, which keeps the full
    // length of the literal; a plain C string would stop after "a".
    const Case cases[] = {
        {"comment", "x = 1; // NOTE: check this\n", "// NOTE: ", {{1, "check this\n"}}},
        {"all comments", "x = 1; // NOTE: check this\n", "// ", {{1, "NOTE: check this\n"}}},
        {"string literal", "printf(\"// NOTE: \");\n", "// NOTE: ", {{1, "\");\n"}}},
        {"case differs", "// note: a\n//NOTE: b\n", "// NOTE: ", {}},
        {"no space after slashes", "//text\n", "// ", {}},
        {"twice in a line", "// NOTE: a // NOTE: b\n", "// NOTE: ", {{1, "a // NOTE: b\n"}}},
        {"last line without newline", "a\n// NOTE: end", "// NOTE: ", {{2, "end"}}},
        {"keyword at end of line", "// NOTE: \n", "// NOTE: ", {{1, "\n"}}},
        {"several lines", "// NOTE: 1\nx\n// NOTE: 3\n", "// NOTE: ", {{1, "1\n"}, {3, "3\n"}}},
        {"overlapping candidates", "////// x\n", "// ", {{1, "x\n"}}},
        {"empty file", "", "// NOTE: ", {}},
        {"NUL ends the line's text",
         "a\0 // NOTE: hidden\n// NOTE: x\0y\n"s,
         "// NOTE: ",
         {{2, "x"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineTextMap out;
        // The source text is a temporary that is gone after this statement, while out is read
        // below. The map therefore must not depend on it staying alive.
        std::int32_t matches = ScanKeyword(Text(c.content), c.keyword, out);
        EXPECT_EQ(ToLines(out), c.expected);
        // A line counts once however often the keyword occurs in it.
        EXPECT_EQ(matches, static_cast<std::int32_t>(c.expected.size()));
    }
}

TEST(ScanKeyword, NumbersLongLinesTrulyAndMatchesEveryPiece) {
    // A line of 10000 characters is read in two pieces, but the line after
    // it is still line 3; a keyword that straddles the piece boundary is not
    // found, one in the second piece is, under the long line's number.
    std::string longLine(kReadLimit - 4, 'x');
    longLine += "// NOTE: split";
    longLine.resize(9000, 'y');
    longLine += "// NOTE: second piece";
    longLine.resize(10000, 'z');
    std::string content = "first\n" + longLine + "\n// NOTE: third\n";
    LineTextMap out;
    EXPECT_EQ(ScanKeyword(Text(content), "// NOTE: ", out), 2);
    // The second keyword's line text starts at 9000 and the 21 characters of "// NOTE: second
    // piece" end at 9021; filling up to 10000 leaves 979 times 'z'.
    EXPECT_EQ(ToLines(out),
              (Lines{{2, "second piece" + std::string(979, 'z') + "\n"}, {3, "third\n"}}));

    // Both pieces match: the first stays.
    std::string both = "// NOTE: one" + std::string(kReadLimit, 'a') + "// NOTE: two\nend\n";
    out.clear();
    EXPECT_EQ(ScanKeyword(Text(both), "// NOTE: ", out), 1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out.begin()->line, 1);
    EXPECT_TRUE(out.Text(*out.begin()).starts_with("one"));

    // Exactly 8191 characters and a newline: the newline is a read of its own.
    std::string exact(kReadLimit - 9, 'z');
    exact += "// NOTE: \n// NOTE: next\n";
    out.clear();
    ScanKeyword(Text(exact), "// NOTE: ", out);
    EXPECT_EQ(ToLines(out), (Lines{{1, ""}, {2, "next\n"}}));
}

TEST(ScanKeyword, AnEmptyKeywordMatchesNothing) {
    LineTextMap out;
    // Many searches find an empty text everywhere; here it has to find nothing and store nothing.
    EXPECT_EQ(ScanKeyword(Text("a\nb\n"), "", out), 0);
    EXPECT_TRUE(out.empty());
}

TEST(ScanBlockComments, CollectsCommentLines) {
    struct Case {
        const char* name;
        std::string content;
        Lines expected;
    };
    const Case cases[] = {
        {"one line", "int y; /* a */ z = 1; /* b\nc\n", {{1, " a "}}},
        {"several lines", "x\n/* NOTE: a\nb\n*/\n", {{2, " NOTE: a\n"}, {3, "b\n"}, {4, ""}}},
        {"closed at once", "/**/ x\n", {{1, ""}}},
        {"slash star slash does not close", "/*/ a\nb */\n", {{1, "/ a\n"}, {2, "b "}}},
        {"not nested", "/* a /* b */ c */\n", {{1, " a /* b "}}},
        {"inside a line comment", "// see /* here\nx */ y\n", {{1, " here\n"}, {2, "x "}}},
        {"rest after close not examined", "/* a */ /* b\nc\n", {{1, " a "}}},
        {"open at end of file", "/* a\nb\nlast", {{1, " a\n"}, {2, "b\n"}, {3, "last"}}},
        {"close on the last line without newline", "/* a\nb */", {{1, " a\n"}, {2, "b "}}},
        {"no comment", "int x;\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineTextMap out;
        std::int32_t stored = ScanBlockComments(Text(c.content), out);
        EXPECT_EQ(ToLines(out), c.expected);
        EXPECT_EQ(stored, static_cast<std::int32_t>(c.expected.size()));
    }
}

TEST(LineTextMap, InsertKeepsTheFirstTextAndMergeAddsOnlyAbsentLines) {
    LineTextMap map;
    EXPECT_TRUE(map.Insert(5, "five"));
    EXPECT_TRUE(map.Insert(2, "two"));
    // Insert returns false when the line already has a text, and that text stays.
    EXPECT_FALSE(map.Insert(5, "again"));
    LineTextMap other;
    other.Insert(1, "one");
    other.Insert(2, "not two");
    other.Insert(9, "nine");
    map.MergeAbsent(other);
    EXPECT_EQ(ToLines(map), (Lines{{1, "one"}, {2, "two"}, {5, "five"}, {9, "nine"}}));
    EXPECT_EQ(map.find(3), map.end());
}

}  // namespace
}  // namespace qm::engine
