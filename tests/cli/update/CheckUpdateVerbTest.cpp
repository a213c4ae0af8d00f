/*
 * Tests the check-update verb against an HTTP server that runs inside the test. SetUp stores the
 * server's address in a registry file, a test sets the route and any further settings, and Run
 * then calls the verb with that file and a given standard input. Checks look at the exit code and
 * texts and also at the requests the server received, which show what was sent or that nothing
 * was. The last test runs the built program itself.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <sstream>

#include "cli/settings/SettingsCommand.h"
#include "cli/update/CheckUpdateVerb.h"
#include "support/ChildProcess.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace qm::cli {
namespace {

using test::HttpReply;
using test::LocalHttpServer;

// Runs the verb on a settings file of its own whose update server is a
// real server on 127.0.0.1.
class CheckUpdateVerbTest : public ::testing::Test {
protected:
    struct Result {
        int code;
        std::string out;
        std::string err;
    };
    // Stores the address before each test body runs; a test that needs another server sets the key
    // again.
    void SetUp() override { Set("update_optdlg\\server", server_.Url()); }
    std::string File() const { return dir_.Dir() + "registry.reg"; }
    // Writes through the settings command, so the verb reads a file in the form users get.
    // ASSERT_EQ needs a function returning void, and a failure leaves this function, not the test
    // that called it.
    void Set(const std::string& key, const std::string& value) {
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(RunSettingsCommand({"--registry", File(), "set", key, value}, out, err), 0)
            << err.str();
    }
    // `input` stands in for standard input; left empty, it ends at once. The registry option goes
    // in front so that the test's own arguments stay last, as a case about a missing or bad
    // argument needs.
    Result Run(std::vector<std::string> args, const std::string& input = "") {
        args.insert(args.begin(), {"--registry", File()});
        std::istringstream in(input);
        std::ostringstream out;
        std::ostringstream err;
        int code = RunCheckUpdateVerb(args, in, out, err, false);
        return {code, out.str(), err.str()};
    }

    test::TempDir dir_;
    LocalHttpServer server_;
};

TEST_F(CheckUpdateVerbTest, PrintsTheAnswerAndSaysNoToTheQuestion) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* path;
        HttpReply reply;
        std::string out;
    };
    // What follows the question when the input is empty: the end of input counts as No, and the
    // page's address is printed instead of being opened.
    const std::string no = " No\nThe download page: https://quillmark.example/download/\n";
    const Case cases[] = {
        {"latest",
         {},
         "/addon/version.txt",
         HttpReply::With(200, "version 1.2.3.0"),
         "You have latest version of add-on.\n"},
        {"release",
         {},
         "/addon/version.txt",
         HttpReply::With(200, "version 2.0.0.0"),
         "Found new REALESE version on site.\nDo you want to open download page?" + no},
        {"beta",
         {"--beta"},
         "/addon/beta.txt",
         HttpReply::With(200, "beta 1.2.4.0"),
         "Found new BETA version on site.\nDo you want to open download page?" + no},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first two cases share a path, so the second reply has to take the place of the
        // first.
        server_.Route(c.path, c.reply);
        Result result = Run(c.args);
        EXPECT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(result.out, c.out);
        // The server outlives the loop's passes and keeps its requests, so the last one belongs to
        // this run. It shows that --beta asks for a different file.
        EXPECT_EQ(server_.Requests().back().target, c.path);
    }
}

TEST_F(CheckUpdateVerbTest, AnErrorStatusIsAFailureNotTheLatestVersion) {
    // Two of the bodies would read as valid answers, a new release under 500 and the latest
    // version under 302. The status must therefore be judged before the body is looked at.
    const std::pair<int, const char*> cases[] = {
        {404, "Not Found"}, {500, "version 2.0.0.0"}, {302, "version 1.2.3.0"}};
    for (const auto& [status, body] : cases) {
        SCOPED_TRACE(status);
        server_.Route("/addon/version.txt", HttpReply::With(status, body));
        Result result = Run({});
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("cannot ask " + server_.Url() +
                                  "/addon/version.txt: the server answered HTTP " +
                                  std::to_string(status)),
                  std::string::npos)
            << result.err;
    }
}

TEST_F(CheckUpdateVerbTest, NoConnectionIsAnErrorWithTheAddress) {
    test::RefusingPort port;
    const std::string url = "http://127.0.0.1:" + std::to_string(port.Port());
    // Replaces the address SetUp stored with one where the connection is refused.
    Set("update_optdlg\\server", url);
    Result result = Run({});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("cannot ask " + url + "/addon/version.txt: connection refused"),
              std::string::npos)
        << result.err;
}

TEST_F(CheckUpdateVerbTest, TheTimeLimitEndsACheckWithoutAnswer) {
    server_.Route("/addon/version.txt", HttpReply::Hanging());
    Result result = Run({"--time-limit", "200"});
    // Running out of time has its own code, 3, apart from the 1 of a refused connection or an
    // error status.
    EXPECT_EQ(result.code, 3);
    EXPECT_NE(result.err.find("Connection can not be established!"), std::string::npos);
}

TEST_F(CheckUpdateVerbTest, ThePasswordIsReadOnlyWhenAuthenticationIsOn) {
    server_.Route("/addon/version.txt", HttpReply::NeedingLogin("version 2.0.0.0", "anna:s3cret"));
    Set("update_optdlg\\user", "anna");
    // The password is waiting on the input, but authentication has not been turned on. The request
    // must go out without an Authorization header, and the server's 401 is then an ordinary
    // failure.
    Result off = Run({}, "s3cret\n");
    EXPECT_EQ(off.code, 1);
    EXPECT_NE(off.err.find("the server answered HTTP 401"), std::string::npos) << off.err;
    EXPECT_EQ(server_.Requests().back().Header("Authorization"), "");

    Set("update_optdlg\\authen", "1");
    Result on = Run({}, "s3cret\n");
    EXPECT_EQ(on.code, 0) << on.err;
    EXPECT_NE(on.out.find("REALESE"), std::string::npos);
    // The Basic scheme sends user and password together in Base64. The line end after the password
    // must not be part of it, or the login would fail.
    EXPECT_EQ(server_.Requests().back().Header("Authorization"), "Basic YW5uYTpzM2NyZXQ=");
    // The password must show up neither in the output nor in the error text.
    EXPECT_EQ(on.out.find("s3cret"), std::string::npos);
    EXPECT_EQ(on.err.find("s3cret"), std::string::npos);
}

TEST_F(CheckUpdateVerbTest, APasswordLongerThanTheLimitIsRefusedBeforeAnyRequest) {
    // The server expects the full 4096 characters, so the case at the limit passes only if none of
    // them is cut off.
    server_.Route("/addon/version.txt",
                  HttpReply::NeedingLogin("version 2.0.0.0", "anna:" + std::string(4096, 'p')));
    Set("update_optdlg\\user", "anna");
    Set("update_optdlg\\authen", "1");
    struct Case {
        const char* name;
        std::string input;
        int code;
    };
    // The line end does not count towards the limit: 4096 characters and a newline pass, 4097 do
    // not. The last input is 1048576 zero bytes without a newline, so the refusal must not depend
    // on finding the end of the line.
    const Case cases[] = {
        {"at the limit", std::string(4096, 'p') + "\n", 0},
        {"one byte over", std::string(4097, 'p') + "\n", 1},
        {"an endless input without a line end", std::string(1 << 20, '\0'), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests add up over the cases, so each case compares with the count at its own start.
        const std::size_t requests = server_.Requests().size();
        Result result = Run({}, c.input);
        EXPECT_EQ(result.code, c.code) << result.err;
        if (c.code == 0) {
            EXPECT_GT(server_.Requests().size(), requests);
        } else {
            EXPECT_NE(result.err.find("the password is longer than 4096 bytes"), std::string::npos)
                << result.err;
            // An unchanged count shows that the refusal came before the server was contacted.
            EXPECT_EQ(server_.Requests().size(), requests);
        }
    }
}

TEST_F(CheckUpdateVerbTest, BadCommandLinesAreUsageErrors) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--time-limit", "0"},
                                                 {"--time-limit", "soon"},
                                                 {"extra"},
                                                 {"--nope"}}) {
        SCOPED_TRACE(::testing::PrintToString(args));
        Result result = Run(args);
        EXPECT_EQ(result.code, 2);
        EXPECT_NE(result.err.find("usage: quillmark check-update"), std::string::npos);
    }
    // googletest builds a new fixture, and with it a new server, for each test. An empty list thus
    // means that none of the four bad command lines led to a request.
    EXPECT_TRUE(server_.Requests().empty());
    Result help = Run({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("update_optdlg\\server"), std::string::npos);
}

TEST_F(CheckUpdateVerbTest, TheProgramRunsTheVerb) {
    server_.Route("/addon/version.txt", HttpReply::With(200, "version 1.2.3.0"));
    // The empty input answers a possible question at once, so the program cannot wait for a
    // terminal. Errors are joined to the output, so the exact comparison below also shows that
    // there were none.
    std::string command =
        std::string(QM_CLI_BINARY) + " check-update --registry '" + File() + "' </dev/null 2>&1";
    const test::ShellRun run = test::RunShell(command);
    // WEXITSTATUS has a meaning only for a process that exited by itself, so this must hold before
    // the code is read.
    ASSERT_TRUE(WIFEXITED(run.status)) << run.out;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.out;
    EXPECT_EQ(run.out, "You have latest version of add-on.\n");
}

}  // namespace
}  // namespace qm::cli
