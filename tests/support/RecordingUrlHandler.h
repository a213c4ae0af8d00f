#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "platform/shell/Shell.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace qm::test {

// Makes a script of its own the desktop's URL handler while it lives: it
// writes its argument count and arguments, one a line, and leaves with the
// given exit code. (Header only: link qm_platform_shell.)
class RecordingUrlHandler {
public:
    explicit RecordingUrlHandler(int exitCode = 0) { Install(exitCode); }
    ~RecordingUrlHandler() { platform::SetShellHandler(""); }
    RecordingUrlHandler(const RecordingUrlHandler&) = delete;
    RecordingUrlHandler& operator=(const RecordingUrlHandler&) = delete;

    void Install(int exitCode) {
        std::string script = "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + Record() + "'\nexit " +
                             std::to_string(exitCode) + "\n";
        std::filesystem::path path = dir_.Write("handler.sh", script);
        ::chmod(path.c_str(), 0700);
        platform::SetShellHandler(path.string());
    }
    std::string Script() const { return dir_.Dir() + "handler.sh"; }
    std::string Record() const { return dir_.Dir() + "argv.txt"; }
    bool Ran() const { return std::filesystem::exists(Record()); }
    // "COUNT\nARG1\n...": what the last run was given.
    std::string RecordText() const { return ReadBytes(Record()); }
    const TempDir& Dir() const { return dir_; }

    // A done callback and the future of its report.
    struct Waiter {
        platform::ShellOpenDone done;
        std::future<platform::ShellOpenReport> report;
    };
    static Waiter Wait() {
        auto promise = std::make_shared<std::promise<platform::ShellOpenReport>>();
        Waiter waiter;
        waiter.report = promise->get_future();
        waiter.done = [promise](const platform::ShellOpenReport& r) { promise->set_value(r); };
        return waiter;
    }

private:
    TempDir dir_;
};

}  // namespace qm::test
