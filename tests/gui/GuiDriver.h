#pragma once

#include <wx/timer.h>

#include <functional>
#include <string>
#include <vector>

class wxEventLoopBase;

namespace qm::platform::wx {
class ModelDialog;
}

namespace qm::gui::test {

// Drives real windows as a user would, one step after the other: a step
// waits until the state it needs holds (looked at on every event the loop
// handles and every 10 ms), then acts. Steps run inside whatever loop is
// running then, so a step may open a modal dialog or menu and the next
// step acts inside it. Never sleeps.
class Script : public wxEvtHandler {
public:
    Script();
    ~Script() override;

    Script& Then(std::string what, std::function<bool()> ready, std::function<void()> act = {});
    Script& Do(std::string what, std::function<void()> act) {
        return Then(
            std::move(what), [] { return true; }, std::move(act));
    }
    // Runs the steps; false after `limitMs` with the step that was waiting,
    // and every modal dialog cancelled (innermost first) so the test can go on.
    bool Run(int limitMs = 30000);
    const std::string& Waiting() const { return waiting_; }

private:
    struct Step {
        std::string what;
        std::function<bool()> ready;
        std::function<void()> act;
    };
    void Advance();
    // After a failure: ends the innermost modal run, or at last the loop.
    void Unwind();

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    wxTimer tick_;
    wxEventLoopBase* loop_ = nullptr;
    bool failed_ = false;
    bool queued_ = false;
    bool exiting_ = false;  // an Advance waits for the loop's idle time
    long deadline_ = 0;
    std::string waiting_;
};

// Lets the windows draw themselves: dispatches until nothing is pending.
void Settle();

// The shown desktop window of the model dialog with this caption; null
// while there is none.
platform::wx::ModelDialog* ShownDialog(const std::string& caption);

// Where the screenshot `name` goes: the build's screenshots folder (or
// QM_SCREENSHOT_DIR), in a subfolder named after the window manager the
// run has, so the runs with and without one keep theirs.
std::string ScreenshotPath(const std::string& name);

// Writes what the screen shows of `window` as a PNG; false when it cannot.
bool Screenshot(wxWindow* window, const std::string& path);

}  // namespace qm::gui::test
