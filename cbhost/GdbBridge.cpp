/*
 * Listens on a Unix socket and writes a Python script that makes gdb connect to it, then hands
 * each connection over as a link that reads and writes whole lines. Open does the steps that can
 * fail and builds the object last, so a GdbBridge starts with a listening socket and a script on
 * disk. InitCommand names that script for gdb, and Accept polls the listener. The destructor
 * removes the two entries and leaves the folder.
 */
#include "cbhost/GdbBridge.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "host/standin/debugger/GdbSnapshotCommand.h"

namespace qm::res {
// python/bridge.py, compiled in.
extern const char kGdbBridgePython[];
}  // namespace qm::res

namespace qm::cbhost {

namespace {

constexpr char kSocket[] = "gdb.sock";
// QuillmarkPlugin::SetGdbInitCommands finds its own old lines by this file name, so both must
// change together.
constexpr char kScript[] = "quillmark-gdb.py";

// One connection of the bridge: MI lines both ways.
class SocketLink : public host::standin::MiLink {
public:
    explicit SocketLink(qm::platform::UniqueFd socket) : socket_(std::move(socket)) {}

    // send may take only part of the data, so the loop goes on from `done`. MSG_NOSIGNAL makes a
    // closed peer an error here; without it SIGPIPE could end Code::Blocks.
    bool WriteLine(std::string_view line) override {
        std::string data(line);
        data.push_back('\n');
        std::size_t done = 0;
        while (done < data.size()) {
            const ssize_t n =
                ::send(socket_.Get(), data.data() + done, data.size() - done, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    bool ReadLine(std::string& line) override {
        for (;;) {
            // Bytes before scanned_ are known to hold no line break. With "ab" searched and "c\nd"
            // arriving, the search starts at 2, the line is "abc" and "d" stays for the next call.
            const auto end = buffer_.find('\n', scanned_);
            if (end != std::string::npos) {
                line.assign(buffer_, 0, end);
                buffer_.erase(0, end + 1);
                scanned_ = 0;
                return true;
            }
            scanned_ = buffer_.size();
            char chunk[65536];
            const ssize_t n = ::recv(socket_.Get(), chunk, sizeof chunk, 0);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    // Ends the sending half only: gdb's side reads end of file, while replies under way can still
    // be read.
    void CloseInput() override { ::shutdown(socket_.Get(), SHUT_WR); }
    int Pid() const override { return 0; }

private:
    qm::platform::UniqueFd socket_;
    std::string buffer_;
    std::size_t scanned_ = 0;
};

// Makes a single-quoted Python literal: o'k becomes 'o\'k'.
std::string PythonString(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\\' || c == '\'') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "'";
}

}  // namespace

StatusOr<std::unique_ptr<GdbBridge>> GdbBridge::Open(const std::filesystem::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return Status::FromErrno(errno, folder.string());
    }
    // mkdir's mode is cut by the umask, and a folder that already existed keeps its old mode, so
    // it is set again.
    if (::chmod(folder.c_str(), 0700) != 0) {
        return Status::FromErrno(errno, folder.string());
    }
    const std::string socketPath = (folder / kSocket).string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path that just fills sun_path is refused too, since the terminating zero must fit.
    if (socketPath.size() >= sizeof address.sun_path) {
        return Status::Error(socketPath + ": too long a path for a socket");
    }
    // The zero is copied along. A socket file left at this path is then unlinked, because bind
    // fails on an existing name.
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ::unlink(socketPath.c_str());
    // Non-blocking, so that Accept can empty the queue and return.
    qm::platform::UniqueFd listener(
        ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!listener) {
        return Status::FromErrno(errno, "socket");
    }
    if (::bind(listener.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener.Get(), 4) != 0) {
        return Status::FromErrno(errno, socketPath);
    }
    const std::filesystem::path script = folder / kScript;
    {
        std::ofstream out(script, std::ios::trunc | std::ios::binary);
        // The call comes last because Python runs the script from top to bottom.
        out << host::standin::snapshot::Python() << '\n'
            << res::kGdbBridgePython << '\n'
            << "_QmBridge(" << PythonString(socketPath) << ")\n";
        if (!out) {
            return Status::Error(script.string() + ": cannot be written");
        }
    }
    return std::unique_ptr<GdbBridge>(new GdbBridge(folder, std::move(listener)));
}

GdbBridge::~GdbBridge() {
    std::error_code ec;
    std::filesystem::remove(folder_ / kSocket, ec);
    std::filesystem::remove(folder_ / kScript, ec);
}

std::string GdbBridge::InitCommand() const {
    return "source " + (folder_ / kScript).string();
}

// Takes the whole queue: with three connections waiting, the first two are dropped and the third
// is returned.
std::unique_ptr<host::standin::MiLink> GdbBridge::Accept() {
    std::unique_ptr<host::standin::MiLink> newest;
    for (;;) {
        qm::platform::UniqueFd socket(::accept4(listener_.Get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!socket) {
            return newest;  // none waits (or the listener failed: nothing comes)
        }
        newest = std::make_unique<SocketLink>(std::move(socket));
    }
}

}  // namespace qm::cbhost
