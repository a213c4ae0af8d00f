/*
 * Sends a bug report through a recording handler in place of a mail program, and checks both the
 * direct result and the report that arrives through the callback. The waiter is made before
 * sending, and its result is waited for before the record is read.
 */
#include <gtest/gtest.h>

#include "options/bugreport/SendReport.h"
#include "support/RecordingUrlHandler.h"

namespace qm::options {
namespace {

TEST(SendBugReport, TheMailHandlerGetsTheWholeAddressAsOneArgument) {
    test::RecordingUrlHandler handler;
    test::RecordingUrlHandler::Waiter waiter = test::RecordingUrlHandler::Wait();
    EXPECT_TRUE(SendBugReport("support@quillmark.example", "Crash on open", "a&b\n", waiter.done));
    EXPECT_TRUE(waiter.report.get().opened);
    // The first recorded line is the argument count, so the address was not split.
    EXPECT_EQ(handler.RecordText(),
              "1\nmailto:support@quillmark.example?subject=[bug%20report]%20Crash%20on%20open"
              "&body=a%26b%0D%0A\n");
}

TEST(SendBugReport, NoHandlerIsNotShownOnlyReported) {
    test::RecordingUrlHandler handler;
    // Points the shell at a program that does not exist. The failure shows in the return value and
    // in the report, whose message carries the address.
    platform::SetShellHandler(handler.Dir().Dir() + "missing");
    test::RecordingUrlHandler::Waiter waiter = test::RecordingUrlHandler::Wait();
    EXPECT_FALSE(SendBugReport("support@quillmark.example", "", "", waiter.done));
    platform::ShellOpenReport report = waiter.report.get();
    EXPECT_FALSE(report.opened);
    EXPECT_NE(report.Message().find("mailto:support@quillmark.example?subject="),
              std::string::npos);
}

}  // namespace
}  // namespace qm::options
