#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptedContainers.h"
#include "ViewerFixture.h"

// Sizes of every width the viewer can write into To: each is read back
// without a refusal box, and the name box is still read after it.
namespace qm::stlview::test {
namespace {

using platform::HWND;
using platform::UserClick;
using platform::UserType;

class LargeRangeTest : public ViewerFixture {};

TEST_F(LargeRangeTest, ASizeOfAnyWidthLeavesTheNameBoxRead) {
    const char* const sizes[] = {"99999999", "100000000", "2147483647"};
    std::uint64_t base = 0x10000;
    for (const char* size : sizes) {
        SCOPED_TRACE(size);
        const std::string big = "big" + std::to_string(base);
        AddList(*debugger_, big, {"1", "2", "3"}, base);
        debugger_->WithMemory(
            [&](host::standin::ScriptedMemory& memory) { memory.SetField(base, "_Size", size); });
        AddList(*debugger_, "others", {"7", "8"}, 0x900000);
        // Any box would be a modal request the fixture has no answer for.
        RunViewer(big, [&](HWND viewer, CStlDbgDlg& dialog) {
            EXPECT_EQ(Text(viewer, kTo), size);
            ASSERT_TRUE(UserClick(viewer, kEvaluate));
            ASSERT_TRUE(WaitShown(viewer));
            EXPECT_EQ(Column(viewer, 1), (std::vector<std::string>{"1", "2", "3"}));
            ASSERT_TRUE(UserType(viewer, kName, "others"));
            ASSERT_TRUE(UserClick(viewer, kAutoType));
            EXPECT_EQ(Text(viewer, kTo), "2");
            EXPECT_EQ(dialog.Size(), 2);
            ASSERT_TRUE(UserClick(viewer, kEvaluate));
            ASSERT_TRUE(WaitShown(viewer));
            EXPECT_EQ(Column(viewer, 1), (std::vector<std::string>{"7", "8"}));
        });
        base += 0x10000;
    }
}

// A range the exchange refuses (longer than the box takes, put there behind
// the box's back) is said so, and the name box is read all the same.
TEST_F(LargeRangeTest, ARefusedRangeLeavesTheNameBoxRead) {
    AddList(*debugger_, "first", {"1", "2", "3"}, 0x10000);
    AddList(*debugger_, "others", {"7", "8"}, 0x900000);
    RunViewer("first", [&](HWND viewer, CStlDbgDlg& dialog) {
        EXPECT_EQ(Text(viewer, kTo), "3");
        int boxes = 0;
        platform::ScopedModalHook answer([&](platform::ModalRequest& request) {
            boxes += request.kind == platform::ModalKind::MessageBox ? 1 : 0;
            request.answer = platform::IDOK;
        });
        platform::SetWindowText(platform::GetDlgItem(viewer, kTo), "12345678901");
        ASSERT_TRUE(UserType(viewer, kName, "others"));
        ASSERT_TRUE(UserClick(viewer, kAutoType));
        EXPECT_GT(boxes, 0);
        EXPECT_EQ(dialog.Size(), 2);
        EXPECT_EQ(Text(viewer, kTo), "2");
    });
}

}  // namespace
}  // namespace qm::stlview::test
