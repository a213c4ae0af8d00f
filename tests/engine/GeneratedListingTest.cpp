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

namespace qm::engine {
namespace {

std::string Expected(const std::string& name, const std::string& root) {
    const char* source = std::getenv("QM_SOURCE_DIR");
    std::ifstream file(std::string(source != nullptr ? source : ".") + "/tests/engine/data/" + name,
                       std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    std::string expected = text.str();
    const std::string marker = "@ROOT@/";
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

TEST(GeneratedListing, IsTheSameAsBeforeTheScanWasRewritten) {
    bench::SyntheticWorkspace workspace(12, 2);
    std::vector<std::string> projects;
    std::map<std::string, std::string> names;
    for (std::size_t p = 0; p < workspace.projects.size(); ++p) {
        projects.push_back(workspace.projects[p]);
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
    for (std::size_t threads : {std::size_t{1}, std::size_t{4}}) {
        CKeywordDatabase database(projects, {"// NOTE: ", "NOTE:"});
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

}  // namespace
}  // namespace qm::engine
