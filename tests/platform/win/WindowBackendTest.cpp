/*
 * Checks what an installed window backend is told and how its answers reach the caller. A modal
 * request goes to a ScopedModalHook first and to the backend if there is no hook; if the backend
 * declines, the request keeps its default answer and a line goes to the modal log. The fixture
 * puts a RecordingBackend in place for each test and restores the previous one afterwards, so that
 * later tests are not affected.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/thread/Thread.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Dialog.h"
#include "platform/win/MessageBox.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ModalHook.h"
#include "platform/win/UserInput.h"
#include "platform/win/WindowBackend.h"
#include "res/embed/Resources.h"

namespace qm::platform {
namespace {

// Records what the model tells it; answers message boxes with Yes and
// clicks OK in dialogs, as a user of a real front end would.
class RecordingBackend : public WindowBackend {
public:
    std::vector<std::string> log;
    std::string clipboard;
    int posts = 0;
    // Set to false, it makes RunModal decline requests after logging them.
    bool showsModal = true;

    void WindowCreated(Window& window) override { log.push_back("created " + window.ClassName()); }
    void WindowDestroyed(Window& window) override {
        log.push_back("destroyed " + window.ClassName());
    }
    // The return value says whether the request was dealt with. A message box gets its answer
    // written into the request, while a dialog is ended by a simulated click, which must take
    // effect before UserClick returns.
    bool RunModal(ModalRequest& request) override {
        log.push_back(std::string("modal ") + ModalKindName(request.kind));
        if (!showsModal) {
            return false;
        }
        if (request.kind == ModalKind::MessageBox) {
            request.answer = IDYES;
        } else if (request.kind == ModalKind::Dialog) {
            UserClick(request.window, IDOK);
            EXPECT_TRUE(request.dialog->ModalEnded());
        }
        return true;
    }
    void MessagePosted(MessageQueue&) override { ++posts; }
    bool SetClipboard(const std::string& text) override {
        clipboard = text;
        return true;
    }
    bool GetClipboard(std::string& text) override {
        // The prefix shows that a read really came through the backend and not from a copy kept
        // elsewhere.
        text = "desktop: " + clipboard;
        return true;
    }
};

class WindowBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        res::Install();
        previous_ = SetWindowBackend(backend_);
        SetModalLog([this](const std::string& line) { logged_.push_back(line); });
    }
    void TearDown() override {
        // The log callback captures this fixture, so it must be removed before the fixture is
        // destroyed.
        SetModalLog(nullptr);
        SetWindowBackend(previous_);
    }

    std::shared_ptr<RecordingBackend> backend_ = std::make_shared<RecordingBackend>();
    std::shared_ptr<WindowBackend> previous_;
    std::vector<std::string> logged_;
};

TEST_F(WindowBackendTest, HearsWindowsComeAndGo) {
    auto top = Window::Create<Window>(HWND(), "Top", 0, "");
    auto child = Window::Create<Window>(top->Handle(), "Child", 1, "");
    // Only the parent is destroyed explicitly; the child goes with it and is reported first.
    top->Destroy();
    EXPECT_EQ(backend_->log, (std::vector<std::string>{"created Top", "created Child",
                                                       "destroyed Child", "destroyed Top"}));
}

TEST_F(WindowBackendTest, ShowsWhatNoHookAnswers) {
    EXPECT_EQ(MessageBox(HWND(), "Go on?", "Notify", MB_YESNO), IDYES);
    Dialog dialog(113);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The modal log stays empty as long as someone answers.
    EXPECT_TRUE(logged_.empty());
    {
        // A hook (a test) still comes first.
        ScopedModalHook hook([](ModalRequest& request) { request.answer = IDNO; });
        EXPECT_EQ(MessageBox(HWND(), "Go on?", "Notify", MB_YESNO), IDNO);
    }
    // Two boxes were asked for, but the hook answered the second, so the backend saw one.
    EXPECT_EQ(std::count(backend_->log.begin(), backend_->log.end(), "modal message box"), 1);
}

TEST_F(WindowBackendTest, AKindItDoesNotShowKeepsItsDefault) {
    backend_->showsModal = false;
    // With no one to answer, a yes/no box comes back as No, unlike the Yes this backend would have
    // given.
    EXPECT_EQ(MessageBox(HWND(), "Go on?", "Notify", MB_YESNO), IDNO);
    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_NE(logged_[0].find("Go on?"), std::string::npos);
}

TEST_F(WindowBackendTest, HearsPostsFromAnyThread) {
    auto window = Window::Create<Window>(HWND(), "Top", 0, "");
    const HWND handle = window->Handle();
    {
        Thread poster([handle](std::stop_token) {
            PostMessage(handle, WM_USER, 0, 0);
            return 0u;
        });
        poster.Join();
    }
    // The backend hears of a post when it is made, before this thread pumps. The counter is a
    // plain int, so it is read only after the poster has been joined.
    EXPECT_EQ(backend_->posts, 1);
    EXPECT_EQ(MessageQueue::ForCurrentThread()->PumpPending(), 1u);
    window->Destroy();
}

TEST_F(WindowBackendTest, TheClipboardIsTheDesktops) {
    SetClipboardText("copied");
    EXPECT_EQ(backend_->clipboard, "copied");
    EXPECT_EQ(GetClipboardText(), "desktop: copied");
}

}  // namespace
}  // namespace qm::platform
