#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "platform/shell/Shell.h"
#include "support/TempDir.h"

namespace qm::platform {
namespace {

// A handler of our own that writes its argument count and arguments, one
// a line, and leaves with the given code.
class RecordingHandler : public ::testing::Test {
protected:
    void SetUp() override { Install(0); }
    void TearDown() override { SetShellHandler(""); }

    void Install(int exitCode) {
        std::string script = "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + Record() + "'\nexit " +
                             std::to_string(exitCode) + "\n";
        std::filesystem::path path = dir_.Write("handler.sh", script);
        ::chmod(path.c_str(), 0700);
        SetShellHandler(path.string());
    }
    std::string Record() const { return dir_.Dir() + "argv.txt"; }
    std::string RecordText() const {
        std::ifstream in(Record());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Opens `url` and waits for the report.
    ShellOpenReport Open(const std::string& url, bool& started) {
        auto report = std::make_shared<std::promise<ShellOpenReport>>();
        std::future<ShellOpenReport> result = report->get_future();
        started = ShellOpenUrl(url, [report](const ShellOpenReport& r) { report->set_value(r); });
        return result.get();
    }

    test::TempDir dir_;
};

TEST_F(RecordingHandler, TheAddressIsTheHandlersOneArgument) {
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
        EXPECT_EQ(RecordText(), "1\n" + url + "\n");
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.Dir() + "pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(RecordingHandler, OtherAddressesNeverReachTheHandler) {
    for (const char* url : {"file:///etc/passwd", "--help", "javascript:alert(1)", "",
                            "https://example.invalid/\nsecond line", "www.example.invalid"}) {
        SCOPED_TRACE(url);
        bool started = true;
        ShellOpenReport report = Open(url, started);
        EXPECT_FALSE(started);
        EXPECT_FALSE(report.opened);
        EXPECT_NE(report.Message().find(url), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(Record()));
}

TEST_F(RecordingHandler, AMissingHandlerFailsQuietlyWithTheAddressForTheLog) {
    SetShellHandler(dir_.Dir() + "no-such-handler");
    bool started = true;
    ShellOpenReport report = Open("https://quillmark.example/", started);
    EXPECT_FALSE(started);
    EXPECT_FALSE(report.opened);
    EXPECT_EQ(report.Message().rfind("no handler opened https://quillmark.example/: ", 0), 0u)
        << report.Message();

    SetShellHandler("quillmark-no-such-program-on-path");
    report = Open("mailto:a@b.invalid", started);
    EXPECT_FALSE(started);
    EXPECT_NE(report.reason.find("quillmark-no-such-program-on-path"), std::string::npos);
}

TEST_F(RecordingHandler, AHandlerThatFindsNoProgramIsReportedWhenItEnds) {
    Install(3);  // xdg-open's "a required tool could not be found"
    bool started = false;
    ShellOpenReport report = Open("https://quillmark.example/", started);
    EXPECT_TRUE(started);
    EXPECT_FALSE(report.opened);
    EXPECT_NE(report.reason.find("exit code 3"), std::string::npos) << report.reason;
    EXPECT_EQ(RecordText(), "1\nhttps://quillmark.example/\n");
}

TEST_F(RecordingHandler, TheEnvironmentNamesTheHandlerWhenNoneIsSet) {
    std::string script = ShellHandler();
    SetShellHandler("");
    const char* previous = std::getenv("QUILLMARK_URL_HANDLER");
    std::string saved = previous != nullptr ? previous : "";
    ::unsetenv("QUILLMARK_URL_HANDLER");
    EXPECT_EQ(ShellHandler(), "xdg-open");
    ::setenv("QUILLMARK_URL_HANDLER", script.c_str(), 1);
    bool started = false;
    ShellOpenReport report = Open("https://quillmark.example/env", started);
    EXPECT_TRUE(report.opened);
    EXPECT_EQ(RecordText(), "1\nhttps://quillmark.example/env\n");
    if (previous != nullptr) {
        ::setenv("QUILLMARK_URL_HANDLER", saved.c_str(), 1);
    } else {
        ::unsetenv("QUILLMARK_URL_HANDLER");
    }
}

}  // namespace
}  // namespace qm::platform
