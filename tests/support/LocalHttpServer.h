#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace qm::test {

// How the server answers one target.
struct HttpReply {
    enum class Length {
        kExact,      // Content-Length is the body's size
        kNone,       // no Content-Length; the connection's end ends the body
        kAnnounced,  // Content-Length is `announced`, the body is sent whole
    };
    int status = 200;
    std::string body;
    Length length = Length::kExact;
    std::size_t announced = 0;
    // Read the request, then never answer (until the server goes).
    bool hang = false;
    // Send the status line and headers, then nothing more (until the
    // server goes): an answer that never ends.
    bool hangAfterHead = false;
    // "user:password": answered 401 with a Basic challenge until the
    // request carries exactly these credentials.
    std::string basicAuth;
    // Sent as the Location header when not empty.
    std::string location;
    // Sent as it is in place of the status line and headers when not empty
    // (a broken server); the body follows.
    std::string rawHead;

    static HttpReply With(int status, std::string body, Length length = Length::kExact,
                          std::size_t announced = 0) {
        HttpReply reply;
        reply.status = status;
        reply.body = std::move(body);
        reply.length = length;
        reply.announced = announced;
        return reply;
    }
    static HttpReply Redirect(std::string location) {
        HttpReply reply = With(301, "moved\n");
        reply.location = std::move(location);
        return reply;
    }
    static HttpReply RawHead(std::string head, std::string body = {}) {
        HttpReply reply = With(200, std::move(body));
        reply.rawHead = std::move(head);
        return reply;
    }
    static HttpReply HangingAfterHead() {
        HttpReply reply = With(200, "version 9.9.9.9\n", Length::kAnnounced, 1000);
        reply.hangAfterHead = true;
        return reply;
    }
    static HttpReply Hanging() {
        HttpReply reply;
        reply.hang = true;
        return reply;
    }
    static HttpReply NeedingLogin(std::string body, std::string userAndPassword) {
        HttpReply reply = With(200, std::move(body));
        reply.basicAuth = std::move(userAndPassword);
        return reply;
    }
};

struct RecordedRequest {
    std::string method;
    std::string target;  // as sent: a path, or an absolute URL to a proxy
    std::string head;    // the request line and headers as received
    // The value of the first header of that name (ASCII case ignored), or
    // empty.
    std::string Header(std::string_view name) const;
};

// A small HTTP/1.1 server on 127.0.0.1 (port chosen by the system), one
// connection at a time, each closed after its answer. Unknown targets get
// 404. Every request is recorded before it is answered.
class LocalHttpServer {
public:
    LocalHttpServer();
    // Releases hanging answers, stops and joins.
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::uint16_t Port() const { return port_; }
    // "http://127.0.0.1:PORT" followed by `path`.
    std::string Url(std::string_view path = "") const;
    void Route(const std::string& target, HttpReply reply);
    std::vector<RecordedRequest> Requests() const;
    // Blocks until at least `count` requests have arrived.
    void WaitForRequests(std::size_t count) const;

private:
    void Serve();
    void Answer(int client);

    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::string, HttpReply> routes_;
    std::vector<RecordedRequest> requests_;
    bool stopping_ = false;
    int client_ = -1;
    std::thread thread_;
};

// A port on 127.0.0.1 that refuses connections while the object lives (a
// socket is bound to it and never listens).
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    std::uint16_t Port() const { return port_; }

private:
    int socket_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace qm::test
