/*
 * Builds small window trees and checks that visibility depends on the whole parent chain, that the
 * active window belongs to the thread that set it, and that a message box with no hook installed
 * returns at once.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/win/ActiveWindow.h"
#include "platform/win/Geometry.h"
#include "platform/win/MessageBox.h"

namespace qm::platform {
namespace {

TEST(ShowWindow, VisibleOnlyWithEveryParentShown) {
    auto frame = Window::Create<Window>(HWND(), "Frame", 0, "IDE");
    auto pane = Window::Create<Window>(frame->Handle(), "Pane", 1000, "");
    EXPECT_FALSE(IsWindowVisible(frame->Handle()));
    ShowWindow(pane->Handle(), SW_SHOW);
    EXPECT_FALSE(IsWindowVisible(pane->Handle()));
    // The result is the earlier visibility, not success: false here because the frame was hidden,
    // true for the later SW_HIDE because it was shown.
    EXPECT_FALSE(ShowWindow(frame->Handle(), SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(pane->Handle()));
    EXPECT_TRUE(ShowWindow(frame->Handle(), SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(pane->Handle()));
    frame->Destroy();
    EXPECT_FALSE(IsWindowVisible(HWND(frame)));
}

TEST(ActiveWindow, TheActiveWindowIsTheCallingThreads) {
    auto frame = Window::Create<Window>(HWND(), "Frame", 0, "IDE");
    auto child = Window::Create<Window>(frame->Handle(), "Child", 5, "");
    auto grandChild = Window::Create<Window>(child->Handle(), "GrandChild", 6, "");
    SetActiveWindow(grandChild->Handle());
    EXPECT_TRUE(GetActiveWindow() == grandChild->Handle());
    EXPECT_TRUE(GetTopLevelWindow(GetActiveWindow()) == frame->Handle());
    // The lambda's thread has activated nothing, so it sees no window although grandChild is still
    // active on this one.
    std::thread([] { EXPECT_FALSE(GetActiveWindow().IsWindow()); }).join();
    SetActiveWindow(HWND());
    EXPECT_FALSE(GetTopLevelWindow(GetActiveWindow()).IsWindow());
}

TEST(MessageBox, HeadlessAnswersTheDefaultAtOnce) {
    struct Case {
        UINT type;
        int answer;
    };
    // The last case names no buttons; MB_OK is 0, so it is a plain OK box.
    const Case cases[] = {
        {MB_OK | MB_ICONINFORMATION, IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION, IDCANCEL},
        {MB_YESNO | MB_ICONWARNING, IDNO},
        {MB_ICONERROR, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(MessageBox(HWND(), "text", "Notify", c.type), c.answer);
    }
}

}  // namespace
}  // namespace qm::platform
