#include <gtest/gtest.h>
#include <sys/wait.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace qm::cli {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A folder whose file names hold a line break, a carriage return and a byte
// that is not UTF-8: each finding is one line that names its file escaped,
// never a line an editor reads as another file's.
TEST(PrintedPaths, ANameThatWouldSplitOrMisreadALineIsPrintedEscaped) {
    test::TempDir dir;
    dir.Write("P/a\nb.cpp", "// NOTE: split\n");
    dir.Write("P/\rc.cpp", "// NOTE: back\n");
    dir.Write("P/caf\xE9.cpp", "// NOTE: latin\n");
    const struct {
        const char* format;
        std::vector<std::string> shown;  // each file's name as its line starts
    } cases[] = {
        {"msvc", {"a\\nb.cpp(1): ", "\\rc.cpp(1): ", "caf\\351.cpp(1): "}},
        {"gnu", {"a\\nb.cpp:1: ", "\\rc.cpp:1: ", "caf\\351.cpp:1: "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const test::ShellRun run =
            test::RunShell(std::string(QM_CLI_BINARY) + " view '" + dir.Dir() + "' --format " +
                           c.format + " --quiet 2>/dev/null");
        ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.out;
        const std::vector<std::string> lines = Lines(run.out);
        ASSERT_EQ(lines.size(), 4u) << run.out;  // the banner, then one line a finding
        for (const std::string& name : c.shown) {
            int found = 0;
            for (std::size_t i = 1; i < lines.size(); ++i) {
                found += lines[i].find(dir.Dir() + "P/" + name) == 0 ? 1 : 0;
            }
            EXPECT_EQ(found, 1) << name << "\n" << run.out;
        }
    }
}

}  // namespace
}  // namespace qm::cli
