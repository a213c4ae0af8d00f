/*
 * Runs UpdateCheck against local HTTP servers and checks how a version file, a failed request or
 * an expired limit turns into an UpdateCheckResult. Run performs a whole check in one call. Start
 * and Wait split it, so that a test can first make sure that the request, the answer or the
 * question is pending and then let the limit end it. A route has to be set before the check
 * starts, and the server's recorded requests show afterwards what was really sent.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "options/update/UpdateCheck.h"
#include "options/update/UpdateMessages.h"
#include "support/LocalHttpServer.h"

namespace qm::options {
namespace {

using test::HttpReply;
using test::LocalHttpServer;
using L = HttpReply::Length;

// Without further arguments the request uses no proxy, no login and an empty password. The
// password is moved on into its Password holder, so no filled copy stays behind in the parameter.
UpdateCheckRequest RequestFor(const LocalHttpServer& server, const char* path,
                              UpdateConnection connection = {}, std::string password = "") {
    return MakeUpdateCheckRequest(server.Url(), path, connection, Password(std::move(password)));
}

TEST(UpdateCheck, TheServersFileDecidesTheOutcome) {
    struct Case {
        const char* name;
        const char* path;
        HttpReply reply;
        UpdateOutcome outcome;
    };
    const Case cases[] = {
        {"release newer", kReleaseFilePath, HttpReply::With(200, "version 2.0.0.0\r\n"),
         UpdateOutcome::kNewRelease},
        {"release one up", kReleaseFilePath, HttpReply::With(200, "version 1.2.3.1"),
         UpdateOutcome::kNewRelease},
        {"latest", kReleaseFilePath, HttpReply::With(200, "version 1.2.3.0"),
         UpdateOutcome::kLatestVersion},
        {"older by sequence", kReleaseFilePath, HttpReply::With(200, "version 1.1.9.0"),
         UpdateOutcome::kLatestVersion},
        {"beta newer", kBetaFilePath, HttpReply::With(200, "beta 1.2.4.0"),
         UpdateOutcome::kNewBeta},
        {"release file read as beta", kBetaFilePath, HttpReply::With(200, "version 1.2.3.0"),
         UpdateOutcome::kLatestVersion},
        // An error page is no version file: neither "latest" nor its numbers.
        {"error page", kReleaseFilePath, HttpReply::With(404, "<h1>version 9.9.9.9</h1>"),
         UpdateOutcome::kServerError},
        {"login asked", kReleaseFilePath, HttpReply::With(401, "version 1.2.3.0"),
         UpdateOutcome::kServerError},
        // A reply that announces no length still carries the file.
        {"no content length", kReleaseFilePath, HttpReply::With(200, "version 2.0.0.0", L::kNone),
         UpdateOutcome::kNewRelease},
        // Only the announced "version 2" is read: one number, no release.
        {"body far larger than announced", kReleaseFilePath,
         HttpReply::With(200, "version 2.0.0.0" + std::string(3 << 20, ' '), L::kAnnounced, 9),
         UpdateOutcome::kLatestVersion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a server of its own, so the request count below belongs to this check
        // alone.
        LocalHttpServer server;
        server.Route(c.path, c.reply);
        UpdateCheckResult result = UpdateCheck::Run(RequestFor(server, c.path));
        EXPECT_EQ(result.outcome, c.outcome) << result.detail;
        // No callback was passed to ask the user, so even a new release must not open the page.
        EXPECT_FALSE(result.openDownloadPage);
        // Exactly one request also means that an error page is not asked for again. The assertion
        // has to stop the test here, since the lines below index the first request.
        ASSERT_EQ(server.Requests().size(), 1u);
        EXPECT_EQ(server.Requests()[0].target, c.path);
        EXPECT_EQ(server.Requests()[0].Header("User-Agent"), "Quillmark Update Page");
    }
}

TEST(UpdateCheck, ARefusedConnectionEndsQuietly) {
    test::RefusingPort port;
    UpdateCheckResult result = UpdateCheck::Run(MakeUpdateCheckRequest(
        "http://127.0.0.1:" + std::to_string(port.Port()), kReleaseFilePath, {}, Password()));
    EXPECT_EQ(result.outcome, UpdateOutcome::kConnectionFailed);
    EXPECT_EQ(result.error, platform::HttpError::kCannotConnect);
    // An empty text means there is nothing to show the user, in contrast to an abandoned check,
    // which has a message.
    EXPECT_STREQ(UpdateOutcomeText(result.outcome), "");
}

TEST(UpdateCheck, AServerThatNeverAnswersIsAbandonedAtTheLimit) {
    LocalHttpServer server;
    server.Route(kReleaseFilePath, HttpReply::Hanging());
    // The server holds its answer for good, so only this limit can end the check.
    UpdateCheck check(RequestFor(server, kReleaseFilePath), std::chrono::milliseconds(200));
    check.Start();
    server.WaitForRequests(1);                // in flight: the server holds its answer
    UpdateCheckResult result = check.Wait();  // returns only once the worker is joined
    EXPECT_EQ(result.outcome, UpdateOutcome::kAbandoned);
    EXPECT_STREQ(UpdateOutcomeText(result.outcome), "Connection can not be established!");
}

TEST(UpdateCheck, AnAnswerThatNeverEndsIsAbandonedAsBegun) {
    LocalHttpServer server;
    server.Route(kReleaseFilePath, HttpReply::HangingAfterHead());
    UpdateCheck check(RequestFor(server, kReleaseFilePath), std::chrono::milliseconds(50));
    check.Start();
    // In flight: the status line has arrived, the body never will.
    while (!check.AnswerBegun()) {
        // WaitForRequests would tell only that the request has reached the server. This flag tells
        // that the client has seen the beginning of the answer, which the result must report
        // later.
        std::this_thread::yield();
    }
    UpdateCheckResult result = check.Wait();
    EXPECT_EQ(result.outcome, UpdateOutcome::kAbandoned);
    EXPECT_TRUE(result.answerBegun);

    LocalHttpServer silentServer;  // one client at a time: the first still hangs
    silentServer.Route(kReleaseFilePath, HttpReply::Hanging());
    UpdateCheck silent(RequestFor(silentServer, kReleaseFilePath), std::chrono::milliseconds(50));
    silent.Start();
    silentServer.WaitForRequests(1);
    result = silent.Wait();
    EXPECT_EQ(result.outcome, UpdateOutcome::kAbandoned);
    // The outcome is the same as above. Only this flag tells a server that fell silent halfway
    // from one that never spoke.
    EXPECT_FALSE(result.answerBegun);
}

TEST(UpdateCheck, CredentialsReachTheServerOnlyWhenAuthenticationIsOn) {
    struct Case {
        const char* name;
        bool authenticate;
        std::string password;
        UpdateOutcome outcome;
        const char* authorization;  // of the last request
    };
    const Case cases[] = {
        // Refused without the login: the server's 401 is no version file.
        {"off", false, "s3cret", UpdateOutcome::kServerError, ""},
        {"on", true, "s3cret", UpdateOutcome::kNewRelease, "Basic YW5uYTpzM2NyZXQ="},
        // Cancel in the password dialog: the check runs with no password.
        {"on, password cancelled", true, "", UpdateOutcome::kServerError, "Basic YW5uYTo="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer server;
        // The server hands out the file only for this user and password and answers 401 otherwise.
        server.Route(kReleaseFilePath, HttpReply::NeedingLogin("version 2.0.0.0", "anna:s3cret"));
        UpdateConnection connection;
        connection.authenticate = c.authenticate;
        connection.user = "anna";
        UpdateCheck check(RequestFor(server, kReleaseFilePath, connection, c.password));
        // The password is held as soon as there is one, even in the row where authentication is
        // off and it must not be sent. Run would hide this state, hence the separate Start and
        // Wait.
        EXPECT_EQ(check.HoldsPassword(), !c.password.empty());
        check.Start();
        UpdateCheckResult result = check.Wait();
        EXPECT_EQ(result.outcome, c.outcome) << result.detail;
        // Once the check is over the password must be gone, whether it was sent or not.
        EXPECT_FALSE(check.HoldsPassword());
        std::vector<test::RecordedRequest> requests = server.Requests();
        ASSERT_FALSE(requests.empty());
        // The first request goes out without credentials in each row. They follow only after the
        // server has asked for a login, so the last request is the one that may carry them.
        EXPECT_EQ(requests.front().Header("Authorization"), "");
        EXPECT_EQ(requests.back().Header("Authorization"), c.authorization);
        for (const test::RecordedRequest& request : requests) {
            if (!c.authenticate) {
                // With authentication off, not even the user name may appear anywhere in the
                // request head.
                EXPECT_EQ(request.head.find("anna"), std::string::npos);
            }
        }
    }
}

TEST(UpdateCheck, TheStoredProxyIsUsedWhenUseProxyIsOn) {
    LocalHttpServer proxy;
    // A client sends a proxy the full address in the request line, so the route is the whole URL
    // and not just the path.
    proxy.Route("http://updates.invalid/addon/version.txt",
                HttpReply::With(200, "version 2.0.0.0"));
    UpdateConnection connection;
    connection.useProxy = true;
    connection.proxyHost = "127.0.0.1";
    connection.proxyPort = std::to_string(proxy.Port());
    UpdateCheckResult result = UpdateCheck::Run(
        MakeUpdateCheckRequest("http://updates.invalid", kReleaseFilePath, connection, Password()));
    // The .invalid domain is reserved and never resolves, so this answer can only have come
    // through the proxy.
    EXPECT_EQ(result.outcome, UpdateOutcome::kNewRelease) << result.detail;
    ASSERT_EQ(proxy.Requests().size(), 1u);
    EXPECT_EQ(proxy.Requests()[0].target, "http://updates.invalid/addon/version.txt");

    // Off: the stored host is not used, the server is asked directly.
    LocalHttpServer server;
    server.Route(kReleaseFilePath, HttpReply::With(200, "version 1.2.3.0"));
    // Host and port stay filled in, so the switch alone must decide.
    connection.useProxy = false;
    result = UpdateCheck::Run(RequestFor(server, kReleaseFilePath, connection));
    EXPECT_EQ(result.outcome, UpdateOutcome::kLatestVersion);
    // The proxy's count still stands at 1 from the first check, while the server has received its
    // own request.
    EXPECT_EQ(proxy.Requests().size(), 1u);
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(UpdateCheck, TheWorkerAsksAndAYesOpensTheDownloadPage) {
    struct Case {
        const char* body;
        bool answer;
        const char* text;
        bool open;
    };
    // Each body is served under the release file's path, so the beta question follows from the
    // word in the body and not from the address. In the last row the answer is yes, yet nothing
    // opens, because that notice asks no question.
    const Case cases[] = {
        {"version 2.0.0.0", true, kNewReleaseText, true},
        {"version 2.0.0.0", false, kNewReleaseText, false},
        {"beta 1.2.4.0", true, kNewBetaText, true},
        {"version 1.2.3.0", true, kLatestVersionText, false},  // an OK box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        LocalHttpServer server;
        server.Route(kReleaseFilePath, HttpReply::With(200, c.body));
        std::string asked;
        // The page's fate depends on the callback's answer, so Run has to wait for it. The locals
        // captured by reference are therefore still alive when it is called.
        UpdateCheckResult result =
            UpdateCheck::Run(RequestFor(server, kReleaseFilePath), kUpdateTimeLimit,
                             [&](const UpdateNotice& notice) {
                                 asked = notice.text;
                                 return c.answer;
                             });
        EXPECT_EQ(asked, c.text);
        EXPECT_EQ(result.openDownloadPage, c.open);
    }
}

TEST(UpdateCheck, AQuestionLeftOpenPastTheLimitIsAbandoned) {
    LocalHttpServer server;
    server.Route(kReleaseFilePath, HttpReply::With(200, "version 2.0.0.0"));
    // Both variables are written by the worker and are declared before the check, so they outlive
    // it. The promise can be fulfilled only once, which means that the question may be asked only
    // once.
    std::promise<void> asked;
    bool closedByStop = false;
    UpdateCheck check(RequestFor(server, kReleaseFilePath), std::chrono::milliseconds(100),
                      [&](const UpdateNotice& notice) {
                          asked.set_value();
                          std::mutex mutex;
                          std::condition_variable_any stopped;
                          std::unique_lock lock(mutex);
                          // Plays a dialog that nobody answers: the condition is always false, so
                          // only a stop request ends the wait. The mutex is there because the wait
                          // needs a lock, not to protect data.
                          stopped.wait(lock, notice.stop, [] { return false; });
                          closedByStop = notice.stop.stop_requested();
                          return true;  // too late: nothing of it counts
                      });
    check.Start();
    asked.get_future().wait();  // the question is open
    // The limit runs out while the callback is waiting. Wait must then request the stop, or the
    // worker could never be joined.
    UpdateCheckResult result = check.Wait();
    EXPECT_TRUE(closedByStop);  // the worker was joined before Wait returned
    EXPECT_EQ(result.outcome, UpdateOutcome::kAbandoned);
    // The callback did return yes, but after the stop, so the page stays closed.
    EXPECT_FALSE(result.openDownloadPage);
}

}  // namespace
}  // namespace qm::options
