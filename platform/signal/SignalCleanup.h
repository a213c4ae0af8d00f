#pragma once

#include <string_view>

// What a run must undo when SIGINT, SIGTERM, SIGHUP or SIGQUIT ends it:
// temporary files and folders to remove, a terminal mode to restore. Every
// part registers here, so one handler undoes all of it, whoever installed
// first. The handler then puts back the action that was there before it and
// raises the signal again, so the process ends as it would have without us.
// A signal ignored when the first registration installs the handler stays
// ignored. Fault signals are the crash handler's (platform/crash).
namespace qm::platform {

// A registration, undone (without removing anything) when it is destroyed.
// Empty when the table was full or the path too long: the run goes on, and
// only an interruption would leave the thing behind.
class SignalCleanup {
public:
    // A file to unlink.
    static SignalCleanup RemoveFile(std::string_view path);
    // A folder to remove with what it holds (a few levels deep; links are
    // removed, not followed).
    static SignalCleanup RemoveTree(std::string_view path);
    // A function to call first, before anything is removed. It runs in a
    // signal handler: async-signal-safe calls only.
    static SignalCleanup Call(void (*undo)());

    SignalCleanup() = default;
    SignalCleanup(SignalCleanup&& other) noexcept;
    SignalCleanup& operator=(SignalCleanup&& other) noexcept;
    SignalCleanup(const SignalCleanup&) = delete;
    SignalCleanup& operator=(const SignalCleanup&) = delete;
    ~SignalCleanup();

    bool Registered() const { return slot_ >= 0; }
    // Drops the registration now.
    void Reset();

private:
    explicit SignalCleanup(int slot) : slot_(slot) {}
    int slot_ = -1;
};

}  // namespace qm::platform
