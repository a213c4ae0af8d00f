/*
 * Drives a progress bar by messages and checks that its position stays within its range, moving to
 * the nearest bound when either one changes.
 */
#include <gtest/gtest.h>

#include "platform/win/ProgressBar.h"

namespace qm::platform {
namespace {

TEST(ProgressBarTest, KeepsRangeAndPositionAndClampsIntoTheRange) {
    auto bar = Window::Create<ProgressBar>(HWND(), 227);
    HWND handle = bar->Handle();
    EXPECT_EQ(bar->ClassName(), "msctls_progress32");
    EXPECT_EQ(bar->High(), 100);

    SendMessage(handle, PBM_SETRANGE32, 10, 5000);
    // A nonzero wParam asks for the low bound, zero for the high one.
    EXPECT_EQ(SendMessage(handle, PBM_GETRANGE, 1, 0), 10);
    EXPECT_EQ(SendMessage(handle, PBM_GETRANGE, 0, 0), 5000);
    EXPECT_EQ(bar->Position(), 10) << "the position moves into the new range";

    EXPECT_EQ(SendMessage(handle, PBM_SETPOS, 4000, 0), 10) << "returns the previous position";
    EXPECT_EQ(SendMessage(handle, PBM_GETPOS, 0, 0), 4000);
    // Above 10..5000, so 9000 is stored as 5000.
    SendMessage(handle, PBM_SETPOS, 9000, 0);
    EXPECT_EQ(bar->Position(), 5000);
    SendMessage(handle, PBM_SETPOS, 0, 0);
    EXPECT_EQ(bar->Position(), 10);
}

}  // namespace
}  // namespace qm::platform
