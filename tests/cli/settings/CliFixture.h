/*
 * Gives the settings tests a base class that calls the settings command inside the test process
 * and hands back its exit code and both outputs.
 */
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/settings/SettingsCommand.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace qm::cli {

// Runs the settings verb on a registry file in a temp folder.
class CliFixture : public ::testing::Test {
protected:
    struct Result {
        int code;
        std::string out;
        std::string err;
    };
    std::string File() const { return dir_.Dir() + "fresh/quillmark/registry.reg"; }
    Result Run(std::vector<std::string> args, bool withRegistry = true) const {
        // The option goes before the command's own words; passing false leaves the arguments just
        // as the test wrote them.
        if (withRegistry) {
            args.insert(args.begin(), {"--registry", File()});
        }
        std::ostringstream out;
        std::ostringstream err;
        int code = RunSettingsCommand(args, out, err);
        return {code, out.str(), err.str()};
    }
    std::string FileText() const { return test::ReadBytes(File()); }

    test::TempDir dir_;
};

}  // namespace qm::cli
