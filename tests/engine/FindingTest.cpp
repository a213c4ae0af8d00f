/*
 * Covers how a finding is turned into one output line, how two findings are ordered and how column
 * names map to columns. The sort keys are handed to each finding when it is built, and Less works
 * from them, so findings that are compared here share the same keys.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/CFinding.h"

namespace qm::engine {
namespace {

// For tests that only format, where no order is needed.
const std::vector<FindingColumn> kNoKeys;

TEST(Finding, FormatsACompilerStyleLine) {
    struct Case {
        const char* name;
        const char* path;
        std::int32_t line;
        const char* keyword;
        const char* text;
        const char* expected;
    };
    // The text is flattened to one line: a tab or a line break becomes one space, with a carriage
    // return and line feed counting as one break, and four spaces become two. The keyword keeps
    // its own trailing space, hence the two spaces before the colon in the first case.
    const Case cases[] = {
        {"example", "c:\\work\\app\\main.cpp", 12, "// NOTE: ", "check this\n",
         "c:\\work\\app\\main.cpp(12): // NOTE:  : check this "},
        {"tab and four spaces", "/src/a.h", 3, "TODO", "a\tb    c", "/src/a.h(3): TODO : a b  c"},
        {"carriage return and continuation", "/x/y", 1, "K", "one\r\ntwo\n",
         "/x/y(1): K : one two "},
        {"no extension", "/x/Makefile", 7, "K", "t", "/x/Makefile(7): K : t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CFinding(c.line, c.path, c.keyword, c.text, kNoKeys).Format(), c.expected);
    }
}

TEST(Finding, CutsLongLinesAt8191BytesOnACharacterBoundary) {
    std::string text(9000, 'a');
    EXPECT_EQ(CFinding(1, "/a.c", "K", text, kNoKeys).Format().size(), 8191u);
    // "/a.c(1): K : " is 13 bytes; the two-byte characters fall so that the
    // limit splits the first (8177 a's) or the second (8176 a's).
    for (std::size_t pad : {8177u, 8176u}) {
        SCOPED_TRACE(pad);
        std::string wide(pad, 'a');
        wide += "\xC3\xA9\xC3\xA9";
        std::string line = CFinding(1, "/a.c", "K", wide, kNoKeys).Format();
        // With 8177 a's the first wide character would end at byte 13 + 8177 + 2 = 8192, so it is
        // dropped whole and 8190 bytes remain. With 8176 it ends at exactly 8191 and is kept.
        EXPECT_EQ(line.size(), pad == 8177u ? 8190u : 8191u);
        EXPECT_EQ(line.substr(line.size() - 2), pad == 8177u ? "aa" : "\xC3\xA9");
    }
}

TEST(Finding, OrdersByTheSortKeysByteByByte) {
    const std::vector<FindingColumn> byDirName = {FindingColumn::FileDirectory,
                                                  FindingColumn::FileName};
    // The directory decides before the file name: a2 sorts before b1 although z.cpp comes after
    // a.cpp. Between a1 and a2 the directories are equal, so the name decides.
    CFinding b1(1, "c:\\b\\a.cpp", "K", "x", byDirName);
    CFinding a2(2, "c:\\a\\z.cpp", "K", "x", byDirName);
    CFinding a1(1, "c:\\a\\y.cpp", "K", "x", byDirName);
    EXPECT_TRUE(a2.Less(b1));
    EXPECT_TRUE(a1.Less(a2));
    EXPECT_FALSE(a1.Less(a1));

    const std::vector<FindingColumn> byText = {FindingColumn::SearchResults};
    std::vector<CFinding> findings = {
        CFinding(1, "/f", "K", "beta", byText), CFinding(2, "/f", "K", "Zulu", byText),
        CFinding(3, "/f", "K", "alpha", byText), CFinding(4, "/f", "K", "alp", byText)};
    std::stable_sort(findings.begin(), findings.end(),
                     [](const CFinding& x, const CFinding& y) { return x.Less(y); });
    std::vector<std::string> texts;
    for (const CFinding& f : findings) {
        texts.push_back(f.Text());
    }
    // Capitals have lower byte values than small letters, so "Zulu" leads, and a prefix sorts
    // before the longer text.
    EXPECT_EQ(texts, (std::vector<std::string>{"Zulu", "alp", "alpha", "beta"}));

    // An unknown column adds nothing to the order, so the two findings count as equal.
    const std::vector<FindingColumn> unknown = {FindingColumn::Unknown};
    EXPECT_FALSE(CFinding(1, "/a", "K", "a", unknown).Less(CFinding(2, "/b", "K", "b", unknown)));
}

TEST(FindingColumn, NamesMatchIgnoringCase) {
    EXPECT_EQ(FindingColumnFromName("File Extension"), FindingColumn::FileExtension);
    EXPECT_EQ(FindingColumnFromName("search results"), FindingColumn::SearchResults);
    EXPECT_EQ(FindingColumnFromName("size"), FindingColumn::Unknown);
    EXPECT_EQ(FindingColumnName(FindingColumn::FileName), "file name");
}

}  // namespace
}  // namespace qm::engine
