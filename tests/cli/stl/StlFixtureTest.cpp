/*
 * Runs the stl verb on variables of the fixture program and compares the printed rows with text
 * built from the values in FixtureValues.h. Walk supplies the program and breakpoint, ListRows and
 * MapRows build the expected rows, and Count counts newlines, tabs and questions in the output.
 * The tests cover containers whose links or sizes are wrong, a very long string, and the escaping
 * and encoding of rows.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "FixtureValues.h"
#include "StlRunFixture.h"
#include "cli/stl/StlVerb.h"
#include "stlview/driver/StlRows.h"

// `quillmark stl` on the evaluator's fixture program: its corrupt
// containers and its strings beyond the length scan's question.
namespace qm::cli {
namespace {

class StlFixtureTest : public StlRunFixture {
protected:
    // Stops the fixture program at Checkpoint and walks `name`; `more` is added at the end of the
    // command line.
    Result Walk(const std::string& name, const std::vector<std::string>& more = {}) {
        return WalkIn(QM_FIXTURE_PATH, "Checkpoint", name, more);
    }
};

// Takes the values from the function in FixtureValues.h instead of spelling them out, so the
// expected rows follow a change made there.
std::string ListRows(int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(fixture::ListValue(i));
    }
    return test::Elements(test::Texts(values));
}

std::string MapRows(int count) {
    std::vector<std::pair<int, int>> values;
    for (int i = 0; i < count; ++i) {
        values.emplace_back(fixture::MapKey(i), fixture::MapValue(i));
    }
    return test::Pairs(values);
}

// The search goes on one character after the last match, so overlapping matches count too: "aa" is
// found twice in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Their size fields say 10^9; the rows are the elements they really have.
TEST_F(StlFixtureTest, ACorruptContainerListsItsRealElementsOnly) {
    const std::pair<const char*, std::string> cases[] = {
        {"loopList", ListRows(fixture::kCorruptCount)},
        {"longLoopList", ListRows(fixture::kLongLoopCount)},
        {"nullList", ListRows(fixture::kCorruptCount)},
        {"unmappedList", ListRows(fixture::kCorruptCount)},
        {"sizedMap", MapRows(fixture::kCorruptCount)},
        {"loopMap", MapRows(fixture::kCorruptCount)},
        {"nullMap", MapRows(fixture::kCorruptCount)},
        {"unmappedMap", MapRows(fixture::kCorruptCount)},
    };
    for (const auto& [name, rows] : cases) {
        SCOPED_TRACE(name);
        Result all = Walk(name);
        EXPECT_EQ(all.code, 0) << all.err;
        EXPECT_EQ(all.out, rows);
        Result ten = Walk(name, {"--to", "10"});
        EXPECT_EQ(ten.code, 0) << ten.err;
        // Both sides are cut to the length of the shorter text, so one must be the beginning of
        // the other. If the limit leaves 3 of 5 rows, the first 3 are compared; if the container
        // has fewer than ten, the whole of rows is.
        EXPECT_EQ(ten.out.substr(0, rows.size()), rows.substr(0, ten.out.size()));
        EXPECT_LE(Count(ten.out, "\n"), 10u) << "no more rows than asked";
    }
}

TEST_F(StlFixtureTest, ALongStringAsksItsLengthQuestionOnce) {
    const std::string question = "Size of string more then 65536 symbols.";
    // The empty list leaves the kind to be detected, which may look at the string more than once
    // on the way; the other names it outright.
    const std::vector<std::string> kinds[] = {{}, {"--kind", "char *"}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.empty() ? "auto type" : "kind named");
        Result result = Walk("hugeText", kind);
        EXPECT_EQ(result.code, 0) << result.err;
        // The question goes to the error stream, so it does not mix with the rows. Exactly one is
        // wanted: asking twice fails, and so does not asking.
        EXPECT_EQ(Count(result.err, question), 1u) << result.err;
        EXPECT_NE(result.out.find("part 0\tA123456789"), std::string::npos);
    }
}

// One line per row, the path<TAB>value form kept whatever the value holds,
// and valid UTF-8 whatever the program's bytes.
TEST_F(StlFixtureTest, RowsAreOneLineOfUtf8Each) {
    struct Case {
        const char* name;
        std::string row;  // one of the lines printed
    };
    // The singleByte literal is split before its C because C is a hexadecimal digit and would be
    // read as part of the escape \xA1. In accentedText the part has 19 + 1 + 60 = 80 characters
    // but 81 bytes, so parts must be measured in characters.
    const Case cases[] = {
        // say "hi"<LF><TAB>back\slash
        {"escaped", "part 0\tsay \"hi\"\\n\\tback\\\\slash\n"},
        // 'A', then the single byte 0xE1 (Windows-1252 for U+00E1), 'C', 0xE3 ...
        {"singleByte",
         "\npart 0\tA\xC3\xA1"
         "C\xC3\xA3"},
        // the program's own UTF-8 stays as it is (a part is 80 characters)
        {"accentedText",
         "\npart 1\t" + std::string(19, 'a') + "\xC3\xA9" + std::string(60, 'b') + "\n"},
        {"charList", "( Element 0 )\t97 'a'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result result = Walk(c.name);
        EXPECT_EQ(result.code, 0) << result.err;
        // The newline put in front lets a row that starts with \n match on the first line of
        // output as well; that leading \n ties the match to the start of a line.
        EXPECT_NE(("\n" + result.out).find(c.row), std::string::npos) << result.out;
        std::istringstream lines(result.out);
        for (std::string line; std::getline(lines, line);) {
            // The one tab is the separator between path and value, so a tab inside a value must
            // have been escaped.
            EXPECT_EQ(Count(line, "\t"), 1u) << line;
            for (std::size_t at = 0; at < line.size();) {
                const auto lead = static_cast<unsigned char>(line[at]);
                // The lead byte tells how long a character is: 0x41 is below 0x80 and stands
                // alone, 0xC3 >> 5 is 6 and means two bytes, and a lead with 0xC3's place taken by
                // 0xE2 gives 14 after >> 4 and means three. A stray 0xA1 fits none of these and
                // gives 0.
                const std::size_t length = lead < 0x80       ? 1
                                           : lead >> 5 == 6  ? 2
                                           : lead >> 4 == 14 ? 3
                                                             : 0;
                // This has to be an ASSERT: with a length of 0 the position would not move on, and
                // the loop would not end.
                ASSERT_NE(length, 0u) << "not UTF-8 at " << at << ": " << line;
                ASSERT_TRUE(lead >= 0x20 || lead == '\t') << "control at " << at << ": " << line;
                at += length;
            }
        }
    }
}

TEST_F(StlFixtureTest, HelpSaysHowRowsAreWritten) {
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunStlVerb({"--help"}, QM_CLI_BINARY, out, err, false), 0);
    EXPECT_NE(out.str().find("C's escapes"), std::string::npos);
    EXPECT_NE(out.str().find("Windows-1252"), std::string::npos);
}

}  // namespace
}  // namespace qm::cli
