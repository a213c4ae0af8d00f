#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win/MessageQueue.h"
#include "platform/win/ProgressBar.h"
#include "stlview/evaluator/IUiService.h"

namespace qm::stlview::test {

// The viewer as far as an evaluator sees it: a dialog window that counts
// done notices and its progress bar, both owned by the test's thread.
class FakeViewer {
public:
    class Dialog : public platform::Window {
    public:
        Dialog() : Window("#32770", 105, "Debug STL Containers...") {}
        platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM w,
                                     platform::LPARAM l) override {
            if (message == platform::WM_EVALUATION_DONE) {
                ++done;
            }
            return Window::WindowProc(message, w, l);
        }
        int done = 0;
    };

    FakeViewer()
        : dialog(platform::Window::Create<Dialog>(platform::HWND())),
          progress(platform::Window::Create<platform::ProgressBar>(dialog->Handle(), 227)) {}

    platform::HWND Progress() const { return progress->Handle(); }

    // Pumps until one more done notice has arrived. The limit only keeps a
    // broken walk from hanging the test run.
    bool WaitDone() {
        int target = dialog->done + 1;
        return dialog->Queue()->PumpUntil([&] { return dialog->done >= target; }, 60000);
    }
    void Pump() { dialog->Queue()->PumpPending(); }

    std::shared_ptr<Dialog> dialog;
    std::shared_ptr<platform::ProgressBar> progress;
};

// Answers the evaluators' questions and records them; called from the
// length-scan thread.
class AnsweringUi : public IUiService {
public:
    explicit AnsweringUi(int answer) : answer_(answer) {}
    int MessageBox(const std::string& text, const std::string& caption,
                   platform::UINT type) override {
        std::lock_guard guard(mutex_);
        asked_.push_back({text, caption, type});
        return answer_;
    }
    struct Question {
        std::string text;
        std::string caption;
        platform::UINT type;
    };
    std::vector<Question> Asked() const {
        std::lock_guard guard(mutex_);
        return asked_;
    }

private:
    int answer_;
    mutable std::mutex mutex_;
    std::vector<Question> asked_;
};

}  // namespace qm::stlview::test
