/*
 * Pins down, case by case, which lines the scanners return, under which numbers and with what
 * text. A content string goes into a SourceText, a scanner fills a LineTextMap from it, and
 * ToLines turns the map into plain pairs that gtest can compare and print. A kept text includes
 * its newline unless a closer, a NUL, the end of the input or the read limit kReadLimit ends it
 * sooner. The last tests cover the newline counters and the map itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/TextScan.h"

namespace qm::engine {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::pair<std::int32_t, std::string>>;

// Keeps the map's own order and copies each text into a string, so a comparison also fails when
// lines come out unsorted.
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
    // The table holds the edges of a match: bytes must agree in case and spacing, code and string
    // literals are searched like comments, and the first hit in a line wins. In "////// x" the
    // keyword "// " first fits at the fifth slash, which leaves "x\n".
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
        std::int32_t matches = ScanKeyword(Text(c.content), c.keyword, out);
        EXPECT_EQ(ToLines(out), c.expected);
        // The return value counts lines stored, not hits: "// NOTE: a // NOTE: b" holds the
        // keyword twice and gives 1.
        EXPECT_EQ(matches, static_cast<std::int32_t>(c.expected.size()));
    }
}

TEST(ScanKeyword, NumbersLongLinesTrulyAndMatchesEveryPiece) {
    // A line of 10000 characters is read in two pieces, but the line after
    // it is still line 3; a keyword that straddles the piece boundary is not
    // found, one in the second piece is, under the long line's number.
    std::string longLine(kReadLimit - 4, 'x');
    // With 8187 x in front, the first read ends after "// N" and the second begins with "OTE:
    // split", so neither holds the whole keyword.
    longLine += "// NOTE: split";
    longLine.resize(9000, 'y');
    longLine += "// NOTE: second piece";
    // The second keyword and its text take 21 characters from offset 9000, which leaves 10000 -
    // 9021 = 979 z for the expected text.
    longLine.resize(10000, 'z');
    std::string content = "first\n" + longLine + "\n// NOTE: third\n";
    LineTextMap out;
    EXPECT_EQ(ScanKeyword(Text(content), "// NOTE: ", out), 2);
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
    // strstr finds an empty needle at the start of any string, so the empty keyword needs a rule
    // of its own: no line is stored and the count is 0.
    LineTextMap out;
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

TEST(ScanBlockComments, TakesTheLinesInsideACommentFromTheIndexAsFromTheReads) {
    // Texts read a window at a time, scanned with and without a TextIndex
    // (which gives the lines inside a comment from its line ends) in every
    // width this processor has.
    struct Case {
        const char* name;
        std::vector<std::string> windows;
        Lines expected;
    };
    const std::string lead(70, '-');  // so that the index's block pass runs
    const std::string longLine(kReadLimit + 5, 'x');
    // In the first case the opener's line, 58 b and a newline fill bytes 0 to 63; 63 c and the
    // star fill 64 to 127, and the slash is byte 128. That closer counts, while one split over two
    // reads or two windows does not: its star stays in the text and the comment goes on.
    const Case cases[] = {
        {"closer split over two 64-byte blocks",
         {"/* a\n" + std::string(58, 'b') + "\n" + std::string(63, 'c') + "*/ d\n"},
         {{1, " a\n"}, {2, std::string(58, 'b') + "\n"}, {3, std::string(63, 'c')}}},
        {"several lines inside",
         {lead + "\n/* a\nb\nc\nd\ne */\n"},
         {{2, " a\n"}, {3, "b\n"}, {4, "c\n"}, {5, "d\n"}, {6, "e "}}},
        {"a NUL ends what a read holds",
         {lead + "\n/* a\nb\0c\nd */\n"s},
         {{2, " a\n"}, {3, "b"}, {4, "d "}}},
        {"closed on the last byte", {lead + "\n/* a\nb\n*/"}, {{2, " a\n"}, {3, "b\n"}, {4, ""}}},
        {"open to the last byte", {lead + "\n/* a\nb\nc\n"}, {{2, " a\n"}, {3, "b\n"}, {4, "c\n"}}},
        {"an opener inside does not nest",
         {lead + "\n/* a\n/* b */ c */\nd\n"},
         {{2, " a\n"}, {3, "/* b "}}},
        {"a closer behind // inside a comment closes it",
         {lead + "\n/* a\n// b */ c\nd\n"},
         {{2, " a\n"}, {3, "// b "}}},
        {"a closer behind // outside a comment is nothing",
         {lead + "\n// x */ y\n/* z\n*/\n"},
         {{3, " z\n"}, {4, ""}}},
        {"CRLF", {lead + "\r\n/* a\r\nb\r\n*/\r\n"}, {{2, " a\r\n"}, {3, "b\r\n"}, {4, ""}}},
        {"a line longer than a read keeps its first read",
         {lead + "\n/* a\n" + longLine + "\nb\nc */\n"},
         {{2, " a\n"}, {3, longLine.substr(0, kReadLimit)}, {4, "b\n"}, {5, "c "}}},
        {"a line of one whole read",
         {lead + "\n/* a\n" + std::string(kReadLimit - 1, 'x') + "\nb */\n"},
         {{2, " a\n"}, {3, std::string(kReadLimit - 1, 'x') + "\n"}, {4, "b "}}},
        {"a closer split over two reads does not close",
         {lead + "\n/* a\n" + std::string(kReadLimit - 1, 'x') + "*/ y\nz */\n"},
         {{2, " a\n"}, {3, std::string(kReadLimit - 1, 'x') + "*"}, {4, "z "}}},
        {"a comment goes on in the next window",
         {lead + "\n/* a\nb\n", "c\n" + lead + "\nd */ e\n/* f */\n"},
         {{2, " a\n"}, {3, "b\n"}, {4, "c\n"}, {5, lead + "\n"}, {6, "d "}, {7, " f "}}},
        {"a closer split over a window's edge does not close",
         {"/* a\n" + std::string(kReadLimit - 1, 'x') + "*", "/ b\nc */\n"},
         {{1, " a\n"}, {2, std::string(kReadLimit - 1, 'x') + "*"}, {3, "c "}}},
    };
    const std::vector<std::string_view> literals = {"// ", "/*"};
    using Width = TextIndex::Width;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool indexed : {false, true}) {
            for (Width width :
                 {Width::Widest, Width::Avx512, Width::Avx2, Width::Sse2, Width::Bytes}) {
                // The width matters to Build alone, so the scan without an index runs once, under
                // Widest.
                if (!TextIndex::Runs(width) || (!indexed && width != Width::Widest)) {
                    continue;
                }
                SCOPED_TRACE("indexed " + std::to_string(indexed) + ", width " +
                             std::to_string(static_cast<int>(width)));
                LineTextMap out;
                // One state and one map serve all windows of a case: the state carries an open
                // comment into the next window, and the map lets a line begun in one window keep
                // its first text in the next.
                BlockCommentState state;
                std::int32_t firstLine = 1;
                for (const std::string& window : c.windows) {
                    SourceText text;
                    text.View(window, firstLine);
                    TextIndex index;
                    if (indexed) {
                        index.Build(text, literals, width);
                        const std::span<const std::uint32_t> openers = index.Hits(1);
                        ScanBlockComments(text, out, state, &openers);
                    } else {
                        ScanBlockComments(text, out, state);
                    }
                    firstLine +=
                        static_cast<std::int32_t>(std::count(window.begin(), window.end(), '\n'));
                }
                EXPECT_EQ(ToLines(out), c.expected);
            }
        }
    }
}

TEST(CountNewlines, CountsEveryLineEndWhateverTheLengthAndTheAlignment) {
    // Line ends among bytes that differ from '\n' in one bit, at every
    // start within a block and every length up to several blocks, in every
    // width of registers this processor has.
    std::mt19937 random(20270103);
    const char bytes[] = {'\n', 'x', '\x8a', '\x0b', '\x08', '\0', '\r'};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof bytes - 1);
    std::string text(400, ' ');
    for (char& c : text) {
        c = bytes[pick(random)];
    }
    using Width = TextIndex::Width;
    for (Width width : {Width::Widest, Width::Avx512, Width::Avx2, Width::Sse2, Width::Bytes}) {
        if (!TextIndex::Runs(width)) {
            continue;
        }
        for (std::size_t start = 0; start < 64; ++start) {
            for (std::size_t length = 0; start + length <= 330; ++length) {
                const char* begin = text.data() + start;
                const auto expected =
                    static_cast<std::size_t>(std::count(begin, begin + length, '\n'));
                ASSERT_EQ(TextIndex::CountLineEnds(begin, begin + length, width), expected)
                    << static_cast<int>(width) << " " << start << " " << length;
                if (width == Width::Widest) {
                    ASSERT_EQ(CountNewlines(begin, begin + length), expected);
                }
            }
        }
    }
}

TEST(LineTextMap, InsertKeepsTheFirstTextAndMergeAddsOnlyAbsentLines) {
    LineTextMap map;
    // 5 goes in before 2 to show that lines come out by number, not in order of insertion; find(3)
    // gives end() for a line between two stored ones.
    EXPECT_TRUE(map.Insert(5, "five"));
    EXPECT_TRUE(map.Insert(2, "two"));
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
