/*
 * Answers HTTP requests from a table of prepared replies, on one background thread. The
 * constructor binds, listens and then starts the loop, which waits on both the listening socket
 * and a pipe that signals the end. Each connection is read up to the blank line, matched to a
 * route, recorded and answered before the next is accepted. One mutex guards the routes, the
 * recorded requests, the stop flag and the current client, and one condition variable announces
 * both new requests and the stop.
 */
#include "support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace qm::test {

namespace {

std::uint16_t BindLoopback(int fd) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which one it was.
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("cannot bind 127.0.0.1");
    }
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

// Three bytes form 24 bits, which are cut into four 6-bit digits. "a:b" is 0x613A62, giving 24,
// 19, 41, 34 and so "YTpi"; a lone "a" gives "YQ==", where '=' stands for the missing bytes.
std::string Base64(std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Without the cast, a byte from 0x80 up could be sign-extended and spoil the higher bits.
        unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) {
            value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        }
        if (i + 2 < bytes.size()) {
            value |= static_cast<unsigned char>(bytes[i + 2]);
        }
        out += kDigits[(value >> 18) & 63];
        out += kDigits[(value >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(value >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[value & 63] : '=';
    }
    return out;
}

// Sends everything; false when the peer has gone.
bool SendAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // The flag turns a vanished peer into an error return; otherwise SIGPIPE would by default
        // end the test program. A send may also take just part of the data, hence the loop.
        ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// The request head up to its blank line, or what arrived before the peer
// stopped sending.
std::string ReadHead(int fd) {
    std::string head;
    char buffer[4096];
    // The whole text is searched each time because the blank line may be split between two reads.
    // The size limit ends the loop for a head that never finishes.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        head.append(buffer, static_cast<std::size_t>(got));
    }
    return head;
}

RecordedRequest ParseHead(std::string head) {
    RecordedRequest request;
    std::size_t space = head.find(' ');
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is the 2 characters from 4.
    // With fewer than two spaces, method and target stay empty.
    std::size_t second = head.find(' ', space == std::string::npos ? space : space + 1);
    if (space != std::string::npos && second != std::string::npos) {
        request.method = head.substr(0, space);
        request.target = head.substr(space + 1, second - space - 1);
    }
    request.head = std::move(head);
    return request;
}

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 401:
            return "Unauthorized";
        case 404:
            return "Not Found";
        default:
            return "Status";
    }
}

}  // namespace

std::string RecordedRequest::Header(std::string_view name) const {
    // Starting at the first line end skips the request line.
    std::size_t at = head.find("\r\n");
    while (at != std::string::npos) {
        std::size_t start = at + 2;
        std::size_t end = head.find("\r\n", start);
        if (end == std::string::npos || end == start) {
            break;
        }
        std::string_view line(head.data() + start, end - start);
        // The colon must follow the name directly, so "Auth" does not match "Authorization". The
        // length test comes first and keeps the index inside the line.
        if (line.size() > name.size() && line[name.size()] == ':' &&
            strncasecmp(line.data(), name.data(), name.size()) == 0) {
            std::string_view value = line.substr(name.size() + 1);
            while (!value.empty() && value.front() == ' ') {
                value.remove_prefix(1);
            }
            return std::string(value);
        }
        at = end;
    }
    return {};
}

LocalHttpServer::LocalHttpServer() {
    // A proxy of the environment must not stand between a test and its
    // server (a test that wants a proxy names one, which overrides this).
    ::setenv("no_proxy", "127.0.0.1", 1);
    ::setenv("NO_PROXY", "127.0.0.1", 1);
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0 || ::pipe2(wake_, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make the server's sockets");
    }
    port_ = BindLoopback(listener_);
    if (::listen(listener_, 16) != 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    // Started last, since the thread uses the listening socket and the pipe at once.
    thread_ = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    {
        // The flag is set under the mutex so that a waiting answer cannot miss it between its
        // check and its sleep. The thread may be blocked in one of three places, and each has its
        // own wake-up: shutdown for socket calls, the notification for hanging replies, the pipe
        // for poll. The descriptors are closed after the join, when the thread no longer uses
        // them.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        if (client_ >= 0) {
            ::shutdown(client_, SHUT_RDWR);  // ends a read or write in progress
        }
    }
    changed_.notify_all();
    char byte = 0;
    [[maybe_unused]] ssize_t written = ::write(wake_[1], &byte, 1);
    thread_.join();
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

std::string LocalHttpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void LocalHttpServer::Route(const std::string& target, HttpReply reply) {
    std::lock_guard lock(mutex_);
    routes_[target] = std::move(reply);
}

std::vector<RecordedRequest> LocalHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void LocalHttpServer::WaitForRequests(std::size_t count) const {
    std::unique_lock lock(mutex_);
    // Returns at once if the count is already reached; there is no timeout.
    changed_.wait(lock, [&] { return requests_.size() >= count; });
}

void LocalHttpServer::Serve() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // Checked before the listener, so a stop wins over a connection still in the queue.
        if (fds[1].revents != 0) {
            return;
        }
        int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            continue;
        }
        {
            std::lock_guard lock(mutex_);
            // The destructor may have run since poll returned, while no client was stored for it
            // to shut down. Going on could then block on a silent client and the join would never
            // end.
            if (stopping_) {
                ::close(client);
                return;
            }
            client_ = client;
        }
        Answer(client);
        {
            std::lock_guard lock(mutex_);
            // Cleared before the close, so the destructor cannot shut down a descriptor number
            // that has since been reused.
            client_ = -1;
        }
        ::close(client);
    }
}

void LocalHttpServer::Answer(int client) {
    RecordedRequest request = ParseHead(ReadHead(client));
    HttpReply reply;
    {
        std::unique_lock lock(mutex_);
        auto route = routes_.find(request.target);
        if (route != routes_.end()) {
            // A copy, so the reply can be sent without the mutex and a later Route call does not
            // disturb it.
            reply = route->second;
        } else {
            reply.status = 404;
            reply.body = "no such file on this server\n";
        }
        // Recorded before any hang, so WaitForRequests can return while the client is still
        // waiting. The wait below releases the mutex, which lets the destructor set the flag.
        requests_.push_back(request);
        changed_.notify_all();
        if (reply.hang) {
            changed_.wait(lock, [this] { return stopping_; });
            return;
        }
    }
    std::string extra;
    if (!reply.basicAuth.empty() &&
        request.Header("Authorization") != "Basic " + Base64(reply.basicAuth)) {
        reply.status = 401;
        reply.body = "authentication needed\n";
        // The body was replaced, so a length announced for the route's own body no longer applies.
        reply.length = HttpReply::Length::kExact;
        extra = "WWW-Authenticate: Basic realm=\"updates\"\r\n";
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) +
                       "\r\nContent-Type: text/plain\r\nConnection: close\r\n" + extra;
    if (!reply.location.empty()) {
        head += "Location: " + reply.location + "\r\n";
    }
    if (reply.length == HttpReply::Length::kExact) {
        head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    } else if (reply.length == HttpReply::Length::kAnnounced) {
        // Announcing 1000 for a body of 16 bytes leaves the client 984 short when the connection
        // ends.
        head += "Content-Length: " + std::to_string(reply.announced) + "\r\n";
    }
    head += "\r\n";
    // Replaces everything built above, a 401 and its challenge included.
    if (!reply.rawHead.empty()) {
        head = reply.rawHead;
    }
    if (reply.hangAfterHead) {
        SendAll(client, head);
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return stopping_; });
        return;
    }
    if (SendAll(client, head)) {
        SendAll(client, reply.body);
    }
    // Wait for the client to close first, so that nothing it still reads is
    // lost to a reset.
    ::shutdown(client, SHUT_WR);
    char buffer[4096];
    // Ends when the client closes, on an error, or through the destructor's shutdown; until then
    // no other connection is served.
    while (::recv(client, buffer, sizeof buffer, 0) > 0) {
    }
}

RefusingPort::RefusingPort() {
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
        throw std::runtime_error("cannot make a socket");
    }
    // Holding the bound socket keeps the system from handing the port to a program that might
    // accept connections.
    port_ = BindLoopback(socket_);
}

RefusingPort::~RefusingPort() {
    ::close(socket_);
}

}  // namespace qm::test
