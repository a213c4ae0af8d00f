/*
 * Scans small files written to a temporary directory with CSourceScanner and checks the results it
 * keeps per keyword. Run fills Entries with line numbers and the text after the keyword, and
 * returns the matches of all keywords together. The tests cover repeated runs, unreadable and
 * empty files, and buffers shared between scans. MergeContinuation then works on the results of
 * the last Run and returns a copy in which following comment lines are joined to a finding.
 */
#include <gtest/gtest.h>

#include "engine/CQuillException.h"
#include "engine/CSourceScanner.h"
#include "engine/ScanBuffers.h"
#include "support/TempDir.h"

namespace qm::engine {
namespace {

// The keywords overlap: a line with "// NOTE: " matches all three, so one such line counts as 3.
const std::vector<std::string> kKeywords = {"// NOTE: ", "NOTE:", "// "};

std::string TextAt(CSourceScanner& scanner, const std::string& keyword, std::int32_t line) {
    CKeywordResults& results = scanner.Find(keyword)->second;
    auto it = results.Entries().find(line);
    return it == results.Entries().end() ? "<none>" : std::string(results.TextOf(*it));
}

TEST(SourceScanner, HoldsResultsForEveryKeywordAndCountsAllMatches) {
    test::TempDir dir;
    dir.Write("a.cpp", "x = 1; // NOTE: check this\r\nint y;\r\n");
    CSourceScanner scanner(dir.Dir() + "a.cpp", {"// NOTE: ", "absent", "// "});
    // The one comment matches "// NOTE: " and "// ", which makes 2. "absent" adds no match but
    // still gets an entry, hence three entries below.
    EXPECT_EQ(scanner.Run(), 2);
    EXPECT_EQ(scanner.Count(), 2);
    ASSERT_EQ(scanner.Entries().size(), 3u);
    EXPECT_EQ(TextAt(scanner, "// NOTE: ", 1), "check this\n");
    EXPECT_EQ(TextAt(scanner, "// ", 1), "NOTE: check this\n");
    EXPECT_EQ(scanner.Find("absent")->second.Count(), 0);
}

TEST(SourceScanner, AKeywordListedTwiceKeepsItsFirstResults) {
    test::TempDir dir;
    dir.Write("a.cpp", "// NOTE: x\n");
    CSourceScanner scanner(dir.Dir() + "a.cpp", {"// NOTE: ", "// NOTE: ", "// "});
    // Matches count per listed keyword, 1 + 1 + 1, while the entries are keyed by keyword and so
    // come to two.
    EXPECT_EQ(scanner.Run(), 3);
    EXPECT_EQ(scanner.Entries().size(), 2u);
}

TEST(SourceScanner, AnUnreadableFileLeavesNoResultsAlsoAfterAnEarlierRun) {
    test::TempDir dir;
    auto file = dir.Write("a.cpp", "// NOTE: x\n");
    CSourceScanner scanner(file.string(), kKeywords);
    ASSERT_GT(scanner.Run(), 0);
    std::filesystem::remove(file);
    // A failed run must also drop what the earlier one found, or stale findings would pass for
    // those of the missing file.
    EXPECT_EQ(scanner.Run(), 0);
    EXPECT_EQ(scanner.Count(), 0);
    EXPECT_TRUE(scanner.Entries().empty());
    EXPECT_THROW(scanner.MergeContinuation("// NOTE: "), CQuillNoElements);
}

TEST(SourceScanner, AnEmptyFileGivesEmptyResultsPerKeyword) {
    test::TempDir dir;
    dir.Write("empty.h", "");
    CSourceScanner scanner(dir.Dir() + "empty.h", kKeywords);
    EXPECT_EQ(scanner.Run(), 0);
    // Unlike an unreadable file, an empty one was scanned, so its keywords have entries, just
    // without findings.
    EXPECT_EQ(scanner.Entries().size(), kKeywords.size());
}

TEST(SourceScanner, RunningTwiceGivesTheSameResults) {
    test::TempDir dir;
    dir.Write("a.cpp", "// NOTE: a\n/* b\nc */\n");
    CSourceScanner scanner(dir.Dir() + "a.cpp", kKeywords);
    scanner.Run();
    // The copy keeps the first run's results; a second run that added to them instead of starting
    // over would differ from it.
    CSourceScanner first = scanner;
    scanner.Run();
    EXPECT_EQ(scanner.Count(), first.Count());
    for (const std::string& keyword : kKeywords) {
        EXPECT_EQ(scanner.Find(keyword)->second, first.Find(keyword)->second) << keyword;
    }
}

TEST(SourceScanner, OneThreadsBuffersServeFilesOfOtherKeywordsAsFreshOnesWould) {
    // A scan thread's buffers keep a scan's lists from file to file; a file
    // with fewer, more or repeated keywords, or without "// ", must not see
    // what the file before it left there.
    test::TempDir dir;
    const std::string text =
        "int a; // NOTE: one\n// more\n/* TODO: two\n   still */\nint b; // TODO: three\n";
    // The order matters, since each list meets what the one before left in the buffers: three
    // keywords, then two, five with a repeat, one without "// ", and two again.
    const std::vector<std::vector<std::string>> lists = {
        {"// NOTE: ", "TODO", "// "},
        {"TODO", "// "},
        {"TODO", "// NOTE: ", "TODO", "absent", "// "},
        {"// NOTE: "},
        {"// ", "still"},
    };
    ScanBuffers buffers;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string path = dir.Write("f" + std::to_string(i) + ".cpp", text).string();
        CSourceScanner reused(path, lists[i]);
        const std::int32_t matches = reused.Run(buffers);
        CSourceScanner fresh(path, lists[i]);
        EXPECT_EQ(matches, fresh.Run());
        ASSERT_EQ(reused.Entries().size(), fresh.Entries().size());
        for (const auto& [keyword, results] : fresh.Entries()) {
            EXPECT_EQ(reused.Find(keyword)->second, results) << keyword;
        }
    }
}

TEST(SourceScanner, TakesTheFileFromDiskIgnoringCase) {
    test::TempDir dir;
    dir.Write("Src/Main.CPP", "// NOTE: found\n");
    CSourceScanner scanner(dir.Dir() + "src/main.cpp", kKeywords);
    // The path is given in lower case, yet the display path must show the spelling found on disk.
    EXPECT_EQ(scanner.Run(), 3);
    EXPECT_EQ(scanner.DisplayPath(), dir.Dir() + "Src/Main.CPP");
}

TEST(MergeContinuation, AppendsTheCommentLinesThatDirectlyFollow) {
    test::TempDir dir;
    std::string text;
    for (int line = 1; line <= 9; ++line) {
        text += "int pad;\n";
    }
    text += "// NOTE: first\n// second\nint x;\n";       // 10..12
    text += "x = 1; // NOTE: code\n// not continued\n";  // 13..14: code line, no comment
    text += "int y; NOTE: plain\n// after\n";            // 15..16
    text += "int pad;\nint pad;\nint pad;\n";            // 17..19
    text += "/* NOTE: a\nb\n*/\n";                       // 20..22
    dir.Write("m.cpp", text);
    CSourceScanner scanner(dir.Dir() + "m.cpp", kKeywords);
    scanner.Run();

    CKeywordResults merged = scanner.MergeContinuation("// NOTE: ");
    auto textOf = [&](const CKeywordResults& results, std::int32_t line) {
        auto it = results.Entries().find(line);
        return it == results.Entries().end() ? std::string("<none>")
                                             : std::string(results.TextOf(*it));
    };
    EXPECT_EQ(textOf(merged, 10), "first\nsecond\n");
    // A "// NOTE: " in code is a "// " line too, so the next comment joins.
    EXPECT_EQ(textOf(merged, 13), "code\nnot continued\n");
    // Joining lengthens the text of a finding but adds no finding, so the count stays the same.
    EXPECT_EQ(merged.Count(), scanner.Find("// NOTE: ")->second.Count());

    CKeywordResults block = scanner.MergeContinuation("NOTE:");
    EXPECT_EQ(textOf(block, 20), " a\nb\n");
    EXPECT_EQ(textOf(block, 15), " plain\n");  // not a comment line: no continuation

    // The stored results stay unchanged, so asking again gives the same.
    EXPECT_EQ(TextAt(scanner, "// NOTE: ", 10), "first\n");
    EXPECT_EQ(scanner.MergeContinuation("// NOTE: "), merged);
    EXPECT_THROW(scanner.MergeContinuation("unknown"), CQuillNoElements);
}

}  // namespace
}  // namespace qm::engine
