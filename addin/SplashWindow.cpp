#include "addin/SplashWindow.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>

#include "platform/com/ComModule.h"
#include "platform/win/ActiveWindow.h"
#include "platform/win/Dialog.h"
#include "platform/win/Geometry.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Styles.h"
#include "res/embed/Resources.h"

namespace qm::addin {

using namespace platform;

namespace {

std::atomic<std::int64_t> gFirstMs{1000};
std::atomic<std::int64_t> gPollMs{100};

// Sleeps `ms` unless a stop is requested first; false when stopped.
bool Pause(const std::stop_token& stop, std::int64_t ms) {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    wake.wait_for(lock, stop, std::chrono::milliseconds(ms), [] { return false; });
    return !stop.stop_requested();
}

// Asks the splash, on its own thread, to look at the IDE's window: first
// after a second, then every 100 ms until the splash is gone or the thread
// is stopped. The messages go straight to the splash's queue, so this
// thread never holds the window itself and never reads window state
// another thread changes.
std::uint32_t RunClosingThread(const std::stop_token& stop, const HWND& splash,
                               const std::shared_ptr<MessageQueue>& queue) {
    if (!Pause(stop, gFirstMs)) {
        return 1;
    }
    while (splash.IsWindow()) {
        if (!queue->Post(Message{splash, SplashWindow::kCheckMessage, 0, 0, nullptr})) {
            return 1;  // the splash's thread has ended
        }
        if (!Pause(stop, gPollMs)) {
            return 0;
        }
    }
    return 0;
}

}  // namespace

void SplashWindow::SetTiming(Timing timing) {
    gFirstMs = timing.first.count();
    gPollMs = timing.poll.count();
}

SplashWindow::SplashWindow(HWND topLevel)
    : Window("#32770", kDialogId, ""), topLevel_(std::move(topLevel)) {
    ComModule::Lock();
}

SplashWindow::~SplashWindow() {
    ComModule::Unlock();
}

SplashWindow::Shown SplashWindow::Show(HWND topLevel) {
    return Show(std::move(topLevel), *res::Module());
}

SplashWindow::Shown SplashWindow::Show(HWND topLevel, const ResourceModule& resources) {
    StatusOr<DialogTemplate> loaded = resources.LoadDialog(kDialogId);
    if (!loaded) {
        return {};  // a missing picture is no reason to keep the IDE from starting
    }
    const DialogTemplate& splashTemplate = *loaded;
    auto splash = Window::Create<SplashWindow>(HWND(), topLevel);
    // The template's popup, centred on the screen, with its controls (the
    // picture) where the template puts them.
    const RECT client = MapDialogRect(0, 0, splashTemplate.cx, splashTemplate.cy);
    const std::vector<RECT> screens = GetScreens();
    const RECT screen = screens.empty() ? RECT{} : screens.front();
    const int x = screen.left + (screen.Width() - client.Width()) / 2;
    const int y = screen.top + (screen.Height() - client.Height()) / 2;
    splash->State().style = splashTemplate.style;
    splash->State().rect = RECT{x, y, x + client.Width(), y + client.Height()};
    for (const DialogItemTemplate& item : splashTemplate.items) {
        const std::string text = item.bitmap != 0 ? "#" + std::to_string(item.bitmap) : item.text;
        auto control = Window::Create<Window>(splash->Handle(), item.className, item.id, text);
        control->State().style = WS_CHILD | item.style;
        control->State().rect = MapDialogRect(item.x, item.y, item.cx, item.cy);
        control->SetVisible(true);
    }
    splash->self_ = splash;
    ShowWindow(splash->Handle(), SW_SHOW);
    Shown shown;
    shown.window = splash->Handle();
    try {
        shown.closing =
            Thread([window = shown.window, queue = splash->Queue()](std::stop_token stop) {
                return RunClosingThread(stop, window, queue);
            });
        splash->closing_ = shown.closing.Handle();
    } catch (const std::system_error& error) {
        shown.threadError = error.code().value();
    }
    return shown;
}

void SplashWindow::Close(Shown& shown) {
    shown.closing.RequestStop();
    shown.closing.Join();
    if (auto window = shown.window.Lock()) {
        window->Destroy();
    }
    shown.window = HWND();
}

LRESULT SplashWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kCheckMessage) {
        if (IsWindowVisible(topLevel_)) {
            closing_.RequestStop();
            ShowWindow(Handle(), SW_HIDE);
            Destroy();
        }
        return 0;
    }
    if (message == WM_CLOSE) {
        Destroy();
        return 0;
    }
    if (message == WM_DESTROY) {
        self_.reset();  // whoever called Destroy holds the window until it returns
        return 0;
    }
    return Window::WindowProc(message, wParam, lParam);
}

}  // namespace qm::addin
