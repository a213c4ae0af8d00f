#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/stl/StlVerb.h"
#include "support/TempDir.h"

namespace qm::cli {

// `quillmark stl` run in the test's process, on a registry file of its own.
class StlRunFixture : public ::testing::Test {
protected:
    struct Result {
        int code = -1;
        std::string out;
        std::string err;
    };

    Result Run(std::vector<std::string> args) {
        args.push_back("--registry");
        args.push_back(dir_.Dir() + "registry.reg");
        std::ostringstream out;
        std::ostringstream err;
        Result result;
        result.code = RunStlVerb(args, QM_CLI_BINARY, out, err, false);
        result.out = out.str();
        result.err = err.str();
        return result;
    }
    // `name` in `program` stopped at `breakpoint`, with `more` arguments.
    Result WalkIn(const std::string& program, const std::string& breakpoint,
                  const std::string& name, const std::vector<std::string>& more) {
        std::vector<std::string> args = {program, "--break", breakpoint, "--expr", name};
        args.insert(args.end(), more.begin(), more.end());
        return Run(args);
    }

    test::TempDir dir_;
};

}  // namespace qm::cli
