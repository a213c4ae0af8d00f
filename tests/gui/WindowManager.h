#pragma once

#include <sys/types.h>

#include <string>

namespace qm::gui::test {

// A window manager of the run's own on the display the tests use, so the
// windows are placed, framed and focused as on a user's desktop. Started
// when QM_TEST_WM names one (openbox is the one the tests know); none
// otherwise. Ended when the object goes.
class WindowManager {
public:
    WindowManager() = default;
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Starts `name` and waits until it manages the screen; false with
    // `error` when it cannot be started or ends first.
    bool Start(const std::string& name, std::string& error);
    bool Running() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

}  // namespace qm::gui::test
