// A finding's continuation lines and the white-space folding of a text
// given in pieces, the two the listing builds its lines from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ContinuationLines.h"
#include "engine/FoldWhiteSpace.h"

namespace qm::engine {
namespace {

LineTextMap Comments(const std::vector<std::int32_t>& lines) {
    LineTextMap map;
    for (std::int32_t line : lines) {
        map.Insert(line, "c" + std::to_string(line) + " ");
    }
    return map;
}

TEST(ContinuationLines, AreTheCommentLinesDirectlyAfterACommentLine) {
    const LineTextMap comments = Comments({2, 3, 4, 7, 9, 10});
    struct Case {
        std::int32_t line;
        const char* appended;
    };
    // Asked in ascending order, as the listing asks.
    const Case cases[] = {
        {1, ""},        // not a comment line
        {2, "c3 c4 "},  // a run's first line
        {3, "c4 "},     // inside the run walked before
        {4, ""},        // its last line
        {7, ""},        // a comment line on its own
        {8, ""},        // between two runs
        {9, "c10 "},    // the last run
        {11, ""},       // past every comment line
    };
    ContinuationLines continuation(comments);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string text = "t";
        continuation.AppendTo(text, c.line);
        EXPECT_EQ(text, std::string("t") + c.appended);
    }
}

TEST(ContinuationLines, FindsTheEndOfARunOnceForAllTheFindingsInIt) {
    // Every line of a long run of comment lines is a finding: each one's
    // continuation is the rest of the run, found without walking it again.
    constexpr std::int32_t kRun = 60000;
    LineTextMap comments;
    for (std::int32_t line = 1; line <= kRun; ++line) {
        comments.Insert(line, "x");
    }
    ContinuationLines continuation(comments);
    for (std::int32_t line = 1; line <= kRun; ++line) {
        const ContinuationLines::Range range = continuation.Following(line);
        ASSERT_EQ(range.end - range.first, kRun - line) << line;
        if (!range.empty()) {
            ASSERT_EQ(range.first->line, line + 1);
        }
    }
    EXPECT_LT(continuation.Steps(), std::size_t{2} * kRun);
}

TEST(WhiteSpaceFolder, FoldsATextInPiecesAsTheWholeAndStopsAtItsLimit) {
    const std::vector<std::string> texts = {
        "a  b", "a   b", "a\t\tb", "a \r\n b", "    ", "x\n", " x  y \t z  ", "\t",
    };
    for (const std::string& text : texts) {
        std::string whole;
        AppendFolded(whole, text);
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            SCOPED_TRACE("\"" + text + "\" cut at " + std::to_string(cut));
            std::string pieces;
            WhiteSpaceFolder fold;
            fold.Append(pieces, text.substr(0, cut));
            fold.Append(pieces, text.substr(cut));
            EXPECT_EQ(pieces, whole);
            std::string limited = "p";
            WhiteSpaceFolder().Append(limited, text, cut + 1);
            EXPECT_EQ(limited, ("p" + whole).substr(0, std::min(cut + 1, whole.size() + 1)));
        }
    }
}

}  // namespace
}  // namespace qm::engine
