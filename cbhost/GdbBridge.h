#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "host/standin/debugger/MiLink.h"
#include "platform/fs/File.h"
#include "platform/status/Status.h"

namespace qm::cbhost {

// The plugin's end of the channel into the gdb Code::Blocks runs: a Unix
// socket and the Python script that connects to it (the snapshot's command
// and the bridge, python/bridge.py), both in a folder only this user may
// enter. Code::Blocks' debugger sources the script as one of its initial
// commands; each gdb started since connects once, and the newest
// connection is the one the plugin's debugger talks to.
class GdbBridge {
public:
    // Makes the socket and the script in `folder` (made, mode 0700).
    static StatusOr<std::unique_ptr<GdbBridge>> Open(const std::filesystem::path& folder);
    ~GdbBridge();
    GdbBridge(const GdbBridge&) = delete;
    GdbBridge& operator=(const GdbBridge&) = delete;

    // The gdb command that loads the script.
    std::string InitCommand() const;
    // The newest gdb's connection since the last call, or null when no gdb
    // connected since (it never waits).
    std::unique_ptr<host::standin::MiLink> Accept();

private:
    GdbBridge(std::filesystem::path folder, qm::platform::UniqueFd listener)
        : folder_(std::move(folder)), listener_(std::move(listener)) {}

    std::filesystem::path folder_;
    qm::platform::UniqueFd listener_;
};

}  // namespace qm::cbhost
