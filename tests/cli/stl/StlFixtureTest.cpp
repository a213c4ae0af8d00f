#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "FixtureValues.h"
#include "cli/stl/StlCommand.h"
#include "support/TempDir.h"

// `quillmark stl` on the evaluator's fixture program: its corrupt
// containers and its strings beyond the length scan's question.
namespace qm::cli {
namespace {

struct Result {
    int code = -1;
    std::string out;
    std::string err;
};

class StlFixtureTest : public ::testing::Test {
protected:
    Result Walk(const std::string& name, std::vector<std::string> more = {}) {
        std::vector<std::string> args = {QM_FIXTURE_PATH, "--break", "Checkpoint", "--expr", name,
                                         "--registry", dir_.Dir() + "registry.reg"};
        args.insert(args.end(), more.begin(), more.end());
        std::ostringstream out;
        std::ostringstream err;
        Result result;
        result.code = RunStlCommand(args, QM_CLI_BINARY, out, err, false);
        result.out = out.str();
        result.err = err.str();
        return result;
    }

    test::TempDir dir_;
};

std::string ListRows(int count) {
    std::string rows;
    for (int i = 0; i < count; ++i) {
        rows += "( Element " + std::to_string(i) + " )\t" +
                std::to_string(fixture::ListValue(i)) + "\n";
    }
    return rows;
}

std::string MapRows(int count) {
    std::string rows;
    for (int i = 0; i < count; ++i) {
        const std::string label = "( Element " + std::to_string(i) + " )";
        rows += label + ".first\t" + std::to_string(fixture::MapKey(i)) + "\n";
        rows += label + ".second\t" + std::to_string(fixture::MapValue(i)) + "\n";
    }
    return rows;
}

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
        EXPECT_EQ(ten.out.substr(0, rows.size()), rows.substr(0, ten.out.size()));
        EXPECT_LE(Count(ten.out, "\n"), 10u) << "no more rows than asked";
    }
}

TEST_F(StlFixtureTest, ALongStringAsksItsLengthQuestionOnce) {
    const std::string question = "Size of string more then 65536 symbols.";
    const std::vector<std::string> kinds[] = {{}, {"--kind", "char *"}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.empty() ? "auto type" : "kind named");
        Result result = Walk("hugeText", kind);
        EXPECT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(Count(result.err, question), 1u) << result.err;
        EXPECT_NE(result.out.find("part 0\tA123456789"), std::string::npos);
    }
}

}  // namespace
}  // namespace qm::cli
