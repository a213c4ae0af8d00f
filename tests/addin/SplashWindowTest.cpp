/*
 * Follows the splash from Show to its end, which comes in one of two ways: a closing thread finds
 * the IDE's window visible, or Close is called. The thread's exit code tells them apart, 0 for the
 * first and 1 for the second. While the splash is up it adds one to ComModule's lock count, which
 * must drop back afterwards.
 */
#include <gtest/gtest.h>

#include "addin/SplashWindow.h"
#include "platform/com/ComModule.h"
#include "platform/win/ActiveWindow.h"
#include "platform/win/Dialog.h"
#include "platform/win/Geometry.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ResourceModule.h"

namespace qm::addin {
namespace {

using namespace platform;

// The timing is static and outlives a test, so TearDown puts the default back after the 1 ms steps
// that keep these tests quick.
class SplashWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SplashWindow::SetTiming({std::chrono::milliseconds(1), std::chrono::milliseconds(1)});
    }
    void TearDown() override { SplashWindow::SetTiming({}); }
};

TEST_F(SplashWindowTest, GoesOnceTheIdeWindowIsVisible) {
    // Locks are compared with this starting count, not with zero, so ones held elsewhere don't
    // matter.
    long before = ComModule::LockCount();
    auto ide = Window::Create<Window>(HWND(), "Frame", 0, "IDE");
    auto shown = SplashWindow::Show(ide->Handle());
    ASSERT_TRUE(shown.window.IsWindow());
    EXPECT_EQ(shown.threadError, 0);
    EXPECT_TRUE(IsWindowVisible(shown.window));
    EXPECT_EQ(shown.window.Lock()->Id(), SplashWindow::kDialogId);
    // The template's size, centred on the screen, the picture covering it.
    RECT rect;
    ASSERT_TRUE(GetWindowRect(shown.window, rect));
    // The template's size is in dialog units, so it is mapped to pixels before the comparison.
    const RECT size = MapDialogRect(0, 0, 267, 86);
    EXPECT_EQ(rect.Width(), size.Width());
    EXPECT_EQ(rect.Height(), size.Height());
    // Left plus right is twice the midpoint, so equal sums mean equal centres without a division:
    // a window from 312 to 712 on a screen from 0 to 1024 gives 1024 both times.
    EXPECT_EQ(rect.left + rect.right, GetScreens().front().left + GetScreens().front().right);
    RECT picture;
    ASSERT_TRUE(GetWindowRect(GetDlgItem(shown.window, SplashWindow::kPictureId), picture));
    EXPECT_EQ(picture, rect);
    EXPECT_EQ(ComModule::LockCount(), before + 1);
    // The IDE is still hidden: the thread keeps looking.
    EXPECT_TRUE(shown.closing.Handle().IsRunning());
    ShowWindow(ide->Handle(), SW_SHOW);
    // The next look, on this thread, finds the IDE's window shown.
    ASSERT_TRUE(MessageQueue::ForCurrentThread()->PumpUntil(
        [&] { return !shown.window.IsWindow(); }, kInfinite));
    EXPECT_EQ(shown.closing.Handle().Wait(kInfinite), kWaitObject0);
    EXPECT_EQ(shown.closing.Handle().ExitCode(), 0u);
    EXPECT_EQ(ComModule::LockCount(), before);
}

TEST_F(SplashWindowTest, IsMadeFromItsTemplate) {
    // Size, picture id and bitmap all come from this text, so a splash with fixed values would
    // fail the checks below.
    ResourceModule edited;
    edited.AddFile("dialogs/115_splash.dlg",
                   "dialog 115 \"\" 0 0 120 40 popup\n"
                   "font \"MS Sans Serif\" 8\n"
                   "picture 7 \"\" 10 5 100 30 bitmap=101\n");
    auto ide = Window::Create<Window>(HWND(), "Frame", 0, "IDE");
    auto shown = SplashWindow::Show(ide->Handle(), edited);
    ASSERT_TRUE(shown.window.IsWindow());
    RECT rect;
    ASSERT_TRUE(GetWindowRect(shown.window, rect));
    EXPECT_EQ(rect.Width(), MapDialogRect(0, 0, 120, 40).Width());
    EXPECT_EQ(rect.Height(), MapDialogRect(0, 0, 120, 40).Height());
    HWND picture = GetDlgItem(shown.window, 7);
    ASSERT_TRUE(picture.IsWindow());
    auto pictureWindow = picture.Lock();
    ASSERT_NE(pictureWindow, nullptr);
    EXPECT_EQ(pictureWindow->Text(), "#101");
    RECT pictureRect;
    ASSERT_TRUE(GetWindowRect(picture, pictureRect));
    EXPECT_EQ(pictureRect.Width(), MapDialogRect(0, 0, 100, 30).Width());
    // The frame is never shown in this test, so the splash has to be closed by hand.
    SplashWindow::Close(shown);

    // With no template to build from, Show returns a result without a window.
    ResourceModule none;
    EXPECT_FALSE(SplashWindow::Show(ide->Handle(), none).window.IsWindow());
}

TEST_F(SplashWindowTest, CloseStopsTheThreadAndDestroysTheSplash) {
    SplashWindow::SetTiming({});  // the thread would wait a second first
    long before = ComModule::LockCount();
    auto ide = Window::Create<Window>(HWND(), "Frame", 0, "IDE");
    auto shown = SplashWindow::Show(ide->Handle());
    // A copy of the handle, kept so that the thread's state and exit code can be read after Close.
    auto thread = shown.closing.Handle();
    ASSERT_TRUE(thread.IsRunning());
    SplashWindow::Close(shown);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.ExitCode(), 1u);
    EXPECT_FALSE(shown.window.IsWindow());
    EXPECT_EQ(ComModule::LockCount(), before);
}

}  // namespace
}  // namespace qm::addin
