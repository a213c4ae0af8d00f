/*
 * Checks how the command line hands out an option's value, leaves the rest as positional arguments
 * and words its errors. Value is asked first and Positional then takes what is left, both with the
 * same error string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CommandLine.h"

namespace qm::cli {
namespace {

TEST(CommandLineTest, AnOptionWithoutItsValueIsReportedAsSuch) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // A "--" does not serve as the value of --time-limit. In the fourth case the 5 is fine, and
    // the leftover --bogus is what gets reported.
    const Case cases[] = {
        {{"--time-limit"}, "option --time-limit needs a value"},
        {{"ws.dsw", "--time-limit"}, "option --time-limit needs a value"},
        {{"--time-limit", "--"}, "option --time-limit needs a value"},
        {{"--time-limit", "5", "--bogus"}, "unknown option --bogus"},
        {{"--time-limit", "5", "--time-limit=6"}, "--time-limit given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        CommandLine line(c.args);
        std::string error;
        static_cast<void>(line.Value("--time-limit", error));
        EXPECT_TRUE(line.Positional(error).empty());
        EXPECT_EQ(error, c.error);
    }
}

TEST(CommandLineTest, WhatIsLeftIsPositional) {
    CommandLine line({"a", "--page", "sorting", "b", "--", "--c"});
    std::string error;
    EXPECT_EQ(line.Value("--page", error), "sorting");
    // After "--" the word --c counts as a plain argument, and the "--" itself is dropped.
    EXPECT_EQ(line.Positional(error), (std::vector<std::string>{"a", "b", "--c"}));
    EXPECT_EQ(error, "");
}

}  // namespace
}  // namespace qm::cli
