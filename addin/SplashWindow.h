#pragma once

#include <chrono>
#include <memory>

#include "platform/thread/Thread.h"
#include "platform/win/ResourceModule.h"
#include "platform/win/Window.h"

namespace qm::addin {

// The add-in's picture (dialog 115: as the template has it, bitmap 100
// covering a 267 x 86 unit popup) while the IDE starts. A closing thread has it look, on its own
// thread, whether the IDE's top-level window is visible yet; then it hides
// and destroys itself, and the window lets go of itself. It keeps the
// module loaded while it lives.
class SplashWindow : public platform::Window {
public:
    static constexpr int kDialogId = 115;
    static constexpr int kPictureId = -1;
    // The closing thread's request to look at the IDE's window.
    static constexpr platform::UINT kCheckMessage = platform::WM_USER + 0x115;

    // How long the closing thread waits first, then between looks.
    struct Timing {
        std::chrono::milliseconds first{1000};
        std::chrono::milliseconds poll{100};
    };
    static void SetTiming(Timing timing);

    // A shown splash and its closing thread, which the caller owns, so the
    // thread can be stopped and joined before the module goes.
    struct Shown {
        platform::HWND window;
        platform::Thread closing;
        // The system error of a failed thread creation (the splash then
        // stays up), else 0.
        int threadError = 0;
    };

    explicit SplashWindow(platform::HWND topLevel);
    ~SplashWindow() override;

    // Creates and shows a splash on the calling thread, which owns it, and
    // starts its closing thread; made from template 115 of `resources`
    // (the module's own). No splash when the template cannot be read.
    static Shown Show(platform::HWND topLevel, const platform::ResourceModule& resources);
    static Shown Show(platform::HWND topLevel);
    // Stops the closing thread and destroys the splash if it is still up
    // (the add-in leaving before the IDE showed its window); on the
    // splash's thread.
    static void Close(Shown& shown);

    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;

private:
    platform::HWND topLevel_;
    platform::ThreadHandle closing_;
    std::shared_ptr<SplashWindow> self_;  // until the window is destroyed
};

}  // namespace qm::addin
