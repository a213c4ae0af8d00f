// The listing of a generated workspace (the benchmarks' generator: CRLF and
// LF files, comment runs, block comments, a line over the reader's limit)
// against the listing the engine gave before its scan was rewritten, byte
// for byte, kept in tests/engine/data.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "SyntheticWorkspace.h"
#include "engine/CKeywordDatabase.h"
#include "engine/FindingListing.h"
#include "engine/FoldWhiteSpace.h"
#include "platform/fs/Path.h"
#include "platform/text/Encoding.h"
#include "support/TempDir.h"

namespace qm::engine {
namespace {

// Reads a kept listing and puts the real root in place of each "@ROOT@/". The marker includes the
// slash, so the root passed in has to end in one. A file that can't be opened gives an empty
// string, not an error. Without QM_SOURCE_DIR the data is looked for from the current folder.
std::string Expected(const std::string& name, const std::string& root) {
    const char* source = std::getenv("QM_SOURCE_DIR");
    std::ifstream file(std::string(source != nullptr ? source : ".") + "/tests/engine/data/" + name,
                       std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    std::string expected = text.str();
    const std::string marker = "@ROOT@/";
    // The search goes on behind the inserted root, so a root that itself contained the marker
    // would not be replaced again without end.
    for (std::size_t at = expected.find(marker); at != std::string::npos;
         at = expected.find(marker, at + root.size())) {
        expected.replace(at, marker.size(), root);
    }
    return expected;
}

struct Case {
    const char* expected;
    FindingListing::Format format;
    std::vector<FindingColumn> sortKeys;
};

// The kept files fit this generator with these two arguments; a change to either calls for new
// files.
TEST(GeneratedListing, IsTheSameAsBeforeTheScanWasRewritten) {
    bench::SyntheticWorkspace workspace(12, 2);
    std::vector<std::string> projects;
    std::map<std::string, std::string> names;
    for (std::size_t p = 0; p < workspace.projects.size(); ++p) {
        projects.push_back(workspace.projects[p]);
        // Names follow the position alone, p0, p1 and so on, so they are the same wherever the
        // workspace is put.
        names[workspace.projects[p]] = "p" + std::to_string(p);
    }
    const std::string root = workspace.root.string() + "/";
    ASSERT_FALSE(Expected("synthetic-12.json", root).empty()) << "no expected listing";

    const std::vector<Case> cases = {
        {"synthetic-12.json", FindingListing::Format::Json, {FindingColumn::FileDirectory}},
        {"synthetic-12-by-text.msvc",
         FindingListing::Format::Msvc,
         {FindingColumn::SearchResults, FindingColumn::FileName}},
        {"synthetic-12.gnu", FindingListing::Format::Gnu, {FindingColumn::FileDirectory}},
        {"synthetic-12-by-keyword.msvc",
         FindingListing::Format::Msvc,
         {FindingColumn::SearchKeyword, FindingColumn::FileExtension, FindingColumn::FileName}},
        {"synthetic-12-by-text.json", FindingListing::Format::Json, {FindingColumn::SearchResults}},
    };
    // The number of threads must not show in the output: 1 and 4 are held to the same bytes. All
    // five listings of a pass come from one parse.
    for (std::size_t threads : {std::size_t{1}, std::size_t{4}}) {
        CKeywordDatabase database(projects, {"// NOTE: ", "NOTE:"});
        // Waiting on the lock would not do: the parse thread may not have taken it yet, and the
        // listing would then be collected from an unparsed database.
        database.RunParse().Wait(platform::kInfinite);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.expected) + ", threads " + std::to_string(threads));
            FindingListing::Request request;
            request.sortKeys = c.sortKeys;
            request.format = c.format;
            request.threads = threads;
            request.projectNames = names;
            FindingListing listing(request);
            {
                // The lock is held for Collect only; sorting and printing come after it is
                // released.
                auto state = database.Lock();
                ASSERT_TRUE(listing.Collect(*state, {}));
            }
            listing.Sort();
            std::string printed;
            listing.PrintBlocks(
                [&](std::string_view block) {
                    printed += block;
                    return true;
                },
                {});
            EXPECT_EQ(printed, Expected(c.expected, root));
        }
    }
}

// A long run of comment lines that are all findings: each one's text goes
// on with the rest of the run, so every line but the last few is cut at the
// limit, some inside a two-byte character. Against the lines made the
// plain way: the whole text joined, folded, then cut.
TEST(GeneratedListing, ARunOfCommentFindingsListsEachLineCutAtTheLimit) {
    constexpr int kRun = 1500;
    // Varies what folding and cutting meet: odd k has two tabs, even k two blanks, then k % 4
    // two-byte characters. So k = 3 gives "item 3", two tabs, three such characters and " end"; k
    // = 4 has none, and its blanks run into the one before "end", three to fold into one.
    auto pattern = [](int k) {
        std::string text = "item " + std::to_string(k) + (k % 2 != 0 ? "\t\t" : "  ");
        for (int i = 0; i < k % 4; ++i) {
            text += "\xC3\xA9";
        }
        return text + " end\n";
    };
    std::string source;
    for (int k = 1; k <= kRun; ++k) {
        source += "// NOTE: " + pattern(k);
    }
    test::TempDir dir;
    dir.Write("a.cpp", source);
    dir.Write("p.dsp", "SOURCE=a.cpp\n");
    const std::string path = dir.Dir() + "a.cpp";

    struct Form {
        FindingListing::Format format;
        const char* between;  // from the line number to the text
        const char* opening;
    };
    const Form forms[] = {{FindingListing::Format::Msvc, "): // NOTE:  : ", "("},
                          {FindingListing::Format::Gnu, ": // NOTE:  ", ":"}};
    // The project is passed in lower case, while the expected lines carry the source's path as
    // written to disk.
    CKeywordDatabase database(std::vector<std::string>{platform::AsciiLower(dir.Dir() + "p.dsp")},
                              std::vector<std::string>{"// NOTE: "});
    database.RunParse().Wait(platform::kInfinite);
    for (const Form& form : forms) {
        std::string expected;
        for (int k = 1; k <= kRun; ++k) {
            std::string text = pattern(k);
            for (int j = k + 1; j <= kRun; ++j) {
                // A following line adds its comment text, what stands after "// ", so its "NOTE: "
                // is part of it.
                text += "NOTE: " + pattern(j);
            }
            std::string line = path + form.opening + std::to_string(k) + form.between;
            // Only the appended text is folded; the doubled blank already in the line has to stay.
            AppendFolded(line, text);
            // The limit covers the whole line, path included, but not the newline added next. A
            // following line adds about 24 bytes, so some 340 of them fill it, and findings nearer
            // the end of the run stay whole. The cut moves back where it would split a character.
            line.resize(platform::Utf8SafeCut(line, 8191));
            expected += line + "\n";
        }
        for (std::size_t threads : {std::size_t{1}, std::size_t{4}}) {
            SCOPED_TRACE(std::string(form.opening) + " threads " + std::to_string(threads));
            FindingListing::Request request;
            request.sortKeys = {FindingColumn::FileDirectory};
            request.format = form.format;
            request.threads = threads;
            FindingListing listing(request);
            {
                auto state = database.Lock();
                ASSERT_TRUE(listing.Collect(*state, {}));
            }
            listing.Sort();
            std::string printed;
            // The return value is the number of findings printed, here one for each line of the
            // run.
            EXPECT_EQ(listing.PrintBlocks(
                          [&](std::string_view block) {
                              printed += block;
                              return true;
                          },
                          {}),
                      std::size_t{kRun});
            EXPECT_EQ(printed.size(), expected.size());
            // Compared as a bool because the texts are about ten megabytes: EXPECT_EQ would print
            // both on a mismatch.
            EXPECT_TRUE(printed == expected);
            EXPECT_EQ(listing.Line(0), expected.substr(0, expected.find('\n')));
        }
    }
}

}  // namespace
}  // namespace qm::engine
