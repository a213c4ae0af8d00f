#include <gtest/gtest.h>
#include <sys/wait.h>

#include <future>
#include <thread>

#include "platform/http/Http.h"
#include "support/ChildProcess.h"
#include "support/LocalHttpServer.h"
#include "support/MappedFiles.h"

namespace qm::platform {
namespace {

using test::HttpReply;
using test::LocalHttpServer;

constexpr std::size_t kMiB = 1024 * 1024;

// Builds the request the tests start from. The limit of 20 seconds keeps a stuck transfer from
// holding up the run, and tests about time, login, proxy or stopping change the fields they need.
HttpRequest Get(const std::string& url) {
    HttpRequest request;
    request.url = url;
    request.userAgent = "Quillmark Test";
    request.timeLimit = std::chrono::milliseconds(20000);
    return request;
}

TEST(HttpGet, ReadsStatusBodyAndLengthAsServed) {
    struct Case {
        const char* name;
        HttpReply reply;
        long status;
        std::string body;
        // The length the server announced, which may differ from the size of the body; empty when
        // the server sent none.
        std::optional<std::uint64_t> length;
        bool truncated;
    };
    const std::string big(3 * kMiB, 'x');
    using L = HttpReply::Length;
    // An announced length ends the body: with 9 announced, the 4 MiB of extra digits are ignored
    // and the response does not count as truncated. The last two rows serve 3 MiB, and there the
    // body stops at kHttpBodyLimit and is marked truncated, while the length still shows the
    // announced 2 MiB, or nothing.
    const Case cases[] = {
        // clang-format off
        {"200 with its length", HttpReply::With(200, "version 1.2.3.4\n"),
         200, "version 1.2.3.4\n", 16, false},
        {"404 with a body", HttpReply::With(404, "<h1>Not here</h1>"),
         404, "<h1>Not here</h1>", 17, false},
        {"no length", HttpReply::With(200, "beta 2.0.0.0", L::kNone),
         200, "beta 2.0.0.0", std::nullopt, false},
        {"empty body", HttpReply::With(200, ""), 200, "", 0, false},
        {"far more sent than announced",
         HttpReply::With(200, "version 9" + std::string(4 * kMiB, '9'), L::kAnnounced, 9),
         200, "version 9", 9, false},
        {"no length, more than the limit", HttpReply::With(200, big, L::kNone),
         200, big.substr(0, kHttpBodyLimit), std::nullopt, true},
        {"announced and sent beyond the limit", HttpReply::With(200, big, L::kAnnounced, 2 * kMiB),
         200, big.substr(0, kHttpBodyLimit), 2 * kMiB, true},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh server, so the count of exactly one request below belongs to this
        // row alone.
        LocalHttpServer server;
        server.Route("/addon/version.txt", c.reply);
        HttpResponse response = HttpGet(Get(server.Url("/addon/version.txt")));
        ASSERT_TRUE(response.Ok()) << response.detail;
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, c.body);
        EXPECT_EQ(response.contentLength, c.length);
        EXPECT_EQ(response.truncated, c.truncated);
        ASSERT_EQ(server.Requests().size(), 1u);
        EXPECT_EQ(server.Requests()[0].method, "GET");
        EXPECT_EQ(server.Requests()[0].Header("User-Agent"), "Quillmark Test");
    }
}

TEST(HttpGet, UnknownTargetIsAResponseNotAFailure) {
    LocalHttpServer server;
    HttpResponse response = HttpGet(Get(server.Url("/addon/beta.txt")));
    // Ok() tells that an answer arrived, not that the status was good; callers must look at the
    // status as well.
    ASSERT_TRUE(response.Ok());
    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(server.Requests().at(0).target, "/addon/beta.txt");
}

TEST(HttpGet, FollowsAMovedFileButNotToOtherProtocols) {
    LocalHttpServer server;
    server.Route("/old/version.txt", HttpReply::Redirect("/addon/version.txt"));
    server.Route("/addon/version.txt", HttpReply::With(200, "version 2.0.0.0"));
    server.Route("/file", HttpReply::Redirect("file:///etc/passwd"));
    HttpResponse moved = HttpGet(Get(server.Url("/old/version.txt")));
    ASSERT_TRUE(moved.Ok()) << moved.detail;
    EXPECT_EQ(moved.status, 200);
    EXPECT_EQ(moved.body, "version 2.0.0.0");
    // One request for the old address and one for the new. The count is taken before the next call
    // adds to it.
    EXPECT_EQ(server.Requests().size(), 2u);

    HttpResponse refused = HttpGet(Get(server.Url("/file")));
    // The forbidden redirect fails the whole call; the redirect answer itself is not passed off as
    // a result.
    EXPECT_FALSE(refused.Ok());
    EXPECT_TRUE(refused.body.empty());
}

TEST(HttpGet, AServerThatNeverAnswersEndsAtTheTimeLimit) {
    LocalHttpServer server;
    server.Route("/slow", HttpReply::Hanging());
    HttpRequest request = Get(server.Url("/slow"));
    request.timeLimit = std::chrono::milliseconds(500);
    // The transfer runs on its own thread because HttpGet returns only when it is over, and this
    // thread has to watch the server meanwhile.
    std::future<HttpResponse> result =
        std::async(std::launch::async, [&] { return HttpGet(request); });
    // The request reaches the server, which holds its answer until it goes:
    // only the limit can end the transfer.
    server.WaitForRequests(1);
    HttpResponse response = result.get();
    EXPECT_EQ(response.error, HttpError::kTimedOut) << response.detail;
    EXPECT_EQ(server.Requests().at(0).target, "/slow");
}

TEST(HttpGet, ARefusedConnectionFails) {
    // `port` stays in scope until the call is over, so that the number is not given up too early.
    test::RefusingPort port;
    HttpResponse response =
        HttpGet(Get("http://127.0.0.1:" + std::to_string(port.Port()) + "/addon/version.txt"));
    EXPECT_EQ(response.error, HttpError::kCannotConnect);
    EXPECT_FALSE(response.detail.empty());
    EXPECT_TRUE(response.body.empty());
}

TEST(HttpGet, LibcurlIsLoadedByTheFirstRequestNotBefore) {
    // In a child of its own: another test of this program may have loaded it.
    test::RefusingPort port;
    const std::string url = "http://127.0.0.1:" + std::to_string(port.Port()) + "/";
    const int status = test::WaitChild(test::ForkChild([&] {
        if (test::MapsFile("libcurl")) {
            return 1;
        }
        // Refused before it reaches libcurl: still nothing loaded.
        if (HttpGet(Get("file:///etc/passwd")).error != HttpError::kBadUrl ||
            test::MapsFile("libcurl")) {
            return 2;
        }
        if (HttpGet(Get(url)).error != HttpError::kCannotConnect) {
            return 3;
        }
        return test::MapsFile("libcurl") ? 0 : 4;
    }));
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: mapped at start, 2: by a refused address, "
                                         "3: the request failed otherwise, 4: never mapped";
}

TEST(HttpGet, OnlyWebAddressesAreFetched) {
    for (const char* url :
         {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "not a url"}) {
        SCOPED_TRACE(url);
        // The ftp and gopher addresses have a valid host, so kBadUrl shows that the scheme was
        // judged and not a failed connection.
        EXPECT_EQ(HttpGet(Get(url)).error, HttpError::kBadUrl);
    }
}

TEST(HttpGet, AReplyThatIsNotHttpIsABrokenTransferNotABadAddressOrNoMemory) {
    LocalHttpServer server;
    server.Route("/status", HttpReply::RawHead("HTTP/1.1 abc\r\n\r\n", "version 1.2.3.4\n"));
    server.Route(
        "/huge",
        HttpReply::RawHead("HTTP/1.1 200 OK\r\nX-Big: " + std::string(20 << 20, 'x') + "\r\n\r\n",
                           "version 1.2.3.4\n"));
    for (const char* target : {"/status", "/huge"}) {
        SCOPED_TRACE(target);
        HttpResponse response = HttpGet(Get(server.Url() + target));
        EXPECT_EQ(response.error, HttpError::kTransfer) << HttpErrorText(response.error);
        EXPECT_FALSE(response.detail.empty());
    }
}

TEST(HttpGet, CredentialsReachTheServerOnlyWhenGiven) {
    LocalHttpServer server;
    server.Route("/addon/version.txt", HttpReply::NeedingLogin("version 2.0.0.0", "anna:s3cr&t"));

    HttpResponse without = HttpGet(Get(server.Url("/addon/version.txt")));
    ASSERT_TRUE(without.Ok());
    // A missing login is a normal response with status 401, so Ok() holds above.
    EXPECT_EQ(without.status, 401);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].Header("Authorization"), "");

    HttpRequest request = Get(server.Url("/addon/version.txt"));
    std::string password = "s3cr&t";
    request.credentials = HttpCredentials{"anna", password};
    HttpResponse with = HttpGet(request);
    ASSERT_TRUE(with.Ok()) << with.detail;
    EXPECT_EQ(with.status, 200);
    EXPECT_EQ(with.body, "version 2.0.0.0");
    std::vector<test::RecordedRequest> requests = server.Requests();
    // The first try goes without them; the server's challenge brings them.
    ASSERT_EQ(requests.size(), 3u);
    // Entry 0 is the call without credentials from above, so 1 and 2 are the two tries of this
    // call.
    EXPECT_EQ(requests[1].Header("Authorization"), "");
    // The Basic scheme sends user and password, joined by a colon, in base64.
    EXPECT_EQ(requests[2].Header("Authorization"), "Basic YW5uYTpzM2NyJnQ=");

    password = "wrong!";
    request.credentials = HttpCredentials{"anna", password};
    // Wrong credentials end with the server's 401; the call must not go on trying.
    EXPECT_EQ(HttpGet(request).status, 401);
}

TEST(HttpGet, GoesThroughTheGivenProxy) {
    LocalHttpServer proxy;
    // A client sends a proxy the full address as its target, so the route is the whole URL. Names
    // below .invalid are reserved and never resolve, which means that the answer can only have
    // come through the proxy.
    proxy.Route("http://updates.invalid/addon/version.txt",
                HttpReply::With(200, "version 1.2.3.0"));
    HttpRequest request = Get("http://updates.invalid/addon/version.txt");
    request.proxy = HttpProxy{"127.0.0.1", proxy.Port()};
    HttpResponse response = HttpGet(request);
    ASSERT_TRUE(response.Ok()) << response.detail;
    EXPECT_EQ(response.body, "version 1.2.3.0");
    ASSERT_EQ(proxy.Requests().size(), 1u);
    // The Host header names the server that is wanted, not the proxy.
    EXPECT_EQ(proxy.Requests()[0].Header("Host"), "updates.invalid");
}

TEST(HttpGet, AnotherThreadCancelsATransferInFlight) {
    LocalHttpServer server;
    server.Route("/slow", HttpReply::Hanging());
    std::stop_source stop;
    HttpRequest request = Get(server.Url("/slow"));
    // Ten minutes, so that the time limit cannot be what ends the transfer.
    request.timeLimit = std::chrono::milliseconds(600000);
    request.stop = stop.get_token();
    std::future<HttpResponse> result =
        std::async(std::launch::async, [&] { return HttpGet(request); });
    server.WaitForRequests(1);  // the request is at the server, which holds it
    // Stopping only after the server has the request makes sure that a running transfer is
    // cancelled and not one that has yet to start.
    stop.request_stop();
    HttpResponse response = result.get();
    EXPECT_EQ(response.error, HttpError::kCancelled) << response.detail;
}

TEST(HttpGet, AStopRequestedBeforehandCancelsAtOnce) {
    LocalHttpServer server;
    std::stop_source stop;
    stop.request_stop();
    HttpRequest request = Get(server.Url("/addon/version.txt"));
    request.stop = stop.get_token();
    // The server has no route here, so a request that went out would come back as a 404 without an
    // error.
    EXPECT_EQ(HttpGet(request).error, HttpError::kCancelled);
}

}  // namespace
}  // namespace qm::platform
