/*
 * Feeds argument lists to CommandLine and checks both the values and the exact error texts it
 * hands back. An option is asked for with Value first, and Positional then returns what is left
 * over or fails.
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
        StatusOr<std::optional<std::string>> value = line.Value("--time-limit");
        // Positional is asked only when Value succeeded, so the first error from either call ends
        // up here.
        const Status failed = value ? line.Positional().status() : value.status();
        EXPECT_FALSE(failed.ok());
        EXPECT_EQ(failed.Message(), c.error);
    }
}

TEST(CommandLineTest, WhatIsLeftIsPositional) {
    // The word sorting is used up as the value of --page, and after the bare -- even --c counts as
    // positional.
    CommandLine line({"a", "--page", "sorting", "b", "--", "--c"});
    StatusOr<std::optional<std::string>> page = line.Value("--page");
    ASSERT_TRUE(page.ok()) << page.status().Message();
    EXPECT_EQ(*page, "sorting");
    StatusOr<std::vector<std::string>> positional = line.Positional();
    ASSERT_TRUE(positional.ok()) << positional.status().Message();
    EXPECT_EQ(*positional, (std::vector<std::string>{"a", "b", "--c"}));
}

}  // namespace
}  // namespace qm::cli
