/*
 * Checks how addresses are handed to an external handler program, for which the fixture supplies
 * one that records its arguments. Open starts the handler and blocks until the report arrives, so
 * a test can compare the report with the record. Refused addresses and handlers that cannot start
 * produce a report too, with started false. One test swaps in a script held at a FIFO to watch the
 * module's lock count while a handler runs.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/com/ComModule.h"
#include "platform/shell/Shell.h"
#include "support/RecordingUrlHandler.h"

namespace qm::platform {
namespace {

class RecordingHandler : public ::testing::Test {
protected:
    // Opens `url` and waits for the report.
    static ShellOpenReport Open(const std::string& url, bool& started) {
        // The waiter comes first because its callback is passed to the open call. The get below
        // has no time limit, so each path through ShellOpenUrl must deliver a report.
        test::RecordingUrlHandler::Waiter waiter = test::RecordingUrlHandler::Wait();
        started = ShellOpenUrl(url, waiter.done);
        return waiter.report.get();
    }

    test::RecordingUrlHandler handler_;
};

TEST_F(RecordingHandler, TheAddressIsTheHandlersOneArgument) {
    // The second address holds blanks, quotes and commands: if a shell ever parsed it, a file
    // named pwned would appear. The last shows that the scheme is matched ignoring case.
    const std::string urls[] = {
        "https://quillmark.example/download/",
        "http://127.0.0.1:8080/a b;touch pwned;$(touch pwned)`touch pwned`'\"|&",
        "mailto:support@quillmark.example?subject=%5Bbug%20report%5D%20x&body=a%0D%0Ab",
        "MAILTO:someone@example.invalid",
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        bool started = false;
        ShellOpenReport report = Open(url, started);
        EXPECT_TRUE(started);
        EXPECT_TRUE(report.opened) << report.reason;
        EXPECT_EQ(report.url, url);
        // The record is the argument count followed by the argument, so "1" shows that the blanks
        // did not split the address.
        EXPECT_EQ(handler_.RecordText(), "1\n" + url + "\n");
    }
    // A command that did run could have left its file in the handler's folder or in the working
    // directory, so both are checked.
    EXPECT_FALSE(std::filesystem::exists(handler_.Dir().Dir() + "pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

// The thread that waits for a handler runs this module's code until the
// handler exits: the module stays locked meanwhile.
TEST_F(RecordingHandler, AWaitingHandlerKeepsTheModuleLoaded) {
    const std::string gate = handler_.Dir().Dir() + "gate";
    // Opening a FIFO for reading blocks until a writer opens it, so the script cannot end before
    // the test lets it.
    ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
    const std::filesystem::path script =
        handler_.Dir().Write("held.sh", "#!/bin/sh\nread line < '" + gate + "'\n");
    ::chmod(script.c_str(), 0700);
    SetShellHandler(script.string());
    // Compared as a difference, so locks already held elsewhere in the process do not matter.
    const long before = ComModule::LockCount();
    test::RecordingUrlHandler::Waiter waiter = test::RecordingUrlHandler::Wait();
    ASSERT_TRUE(ShellOpenUrl("https://quillmark.example/", waiter.done));
    EXPECT_EQ(ComModule::LockCount(), before + 1);
    // The handler is still held at its gate: no report yet, the lock stays.
    EXPECT_EQ(waiter.report.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    EXPECT_EQ(ComModule::LockCount(), before + 1);
    {
        // The temporary stream closes at the end of the statement, which flushes the line and lets
        // the script's read return.
        std::ofstream(gate) << "go\n";  // opens the gate
    }
    EXPECT_TRUE(waiter.report.get().opened);
    // Released right after the report, on the waiting thread.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The count may lag behind the report, so it is polled; the limit turns a lock that is never
    // released into a failure instead of a hang.
    while (ComModule::LockCount() != before && std::chrono::steady_clock::now() < limit) {
        std::this_thread::yield();
    }
    EXPECT_EQ(ComModule::LockCount(), before);
}

TEST_F(RecordingHandler, OtherAddressesNeverReachTheHandler) {
    for (const char* url : {"file:///etc/passwd", "--help", "javascript:alert(1)", "",
                            "https://example.invalid/\nsecond line", "www.example.invalid"}) {
        SCOPED_TRACE(url);
        // Starts as true, so that false can only come from the call.
        bool started = true;
        ShellOpenReport report = Open(url, started);
        EXPECT_FALSE(started);
        EXPECT_FALSE(report.opened);
        EXPECT_NE(report.Message().find(url), std::string::npos);
    }
    EXPECT_FALSE(handler_.Ran());
}

TEST_F(RecordingHandler, AMissingHandlerFailsQuietlyWithTheAddressForTheLog) {
    SetShellHandler(handler_.Dir().Dir() + "no-such-handler");
    bool started = true;
    ShellOpenReport report = Open("https://quillmark.example/", started);
    EXPECT_FALSE(started);
    EXPECT_FALSE(report.opened);
    EXPECT_EQ(report.Message().rfind("no handler opened https://quillmark.example/: ", 0), 0u)
        << report.Message();

    // A bare program name, the form the default xdg-open has too, must fail in the same way as a
    // full path.
    SetShellHandler("quillmark-no-such-program-on-path");
    report = Open("mailto:a@b.invalid", started);
    EXPECT_FALSE(started);
    EXPECT_NE(report.reason.find("quillmark-no-such-program-on-path"), std::string::npos);
}

TEST_F(RecordingHandler, AHandlerThatFindsNoProgramIsReportedWhenItEnds) {
    // Starting and succeeding are told apart: the handler does run, so started is true, but its
    // exit code makes the report a failure.
    handler_.Install(3);  // xdg-open's "a required tool could not be found"
    bool started = false;
    ShellOpenReport report = Open("https://quillmark.example/", started);
    EXPECT_TRUE(started);
    EXPECT_FALSE(report.opened);
    EXPECT_NE(report.reason.find("exit code 3"), std::string::npos) << report.reason;
    EXPECT_EQ(handler_.RecordText(), "1\nhttps://quillmark.example/\n");
}

TEST_F(RecordingHandler, TheEnvironmentNamesTheHandlerWhenNoneIsSet) {
    // An empty setting leaves the choice to the environment variable, and with that unset as well,
    // xdg-open is the fallback.
    SetShellHandler("");
    const char* previous = std::getenv("QUILLMARK_URL_HANDLER");
    // Copied, because the pointer from getenv may no longer be valid after the environment is
    // changed below.
    std::string saved = previous != nullptr ? previous : "";
    ::unsetenv("QUILLMARK_URL_HANDLER");
    EXPECT_EQ(ShellHandler(), "xdg-open");
    ::setenv("QUILLMARK_URL_HANDLER", handler_.Script().c_str(), 1);
    bool started = false;
    ShellOpenReport report = Open("https://quillmark.example/env", started);
    EXPECT_TRUE(report.opened);
    EXPECT_EQ(handler_.RecordText(), "1\nhttps://quillmark.example/env\n");
    // An unset variable and an empty one are different states, so each is restored as it was
    // found.
    if (previous != nullptr) {
        ::setenv("QUILLMARK_URL_HANDLER", saved.c_str(), 1);
    } else {
        ::unsetenv("QUILLMARK_URL_HANDLER");
    }
}

}  // namespace
}  // namespace qm::platform
