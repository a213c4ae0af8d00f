/*
 * Covers the window tree, direct message sends and destruction, all on one thread and without
 * pumping a queue. RecordingWindow logs what its procedure receives, which shows both that a call
 * arrived and in what order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/win/Window.h"

namespace qm::platform {
namespace {

// Records the messages it gets.
class RecordingWindow : public Window {
public:
    // The log is optional and not owned; with null the window simply records nothing.
    explicit RecordingWindow(int id, std::vector<UINT>* log = nullptr)
        : Window("Recorder", id, "rec"), log_(log) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (log_) {
            log_->push_back(message);
        }
        // Adding both parameters shows that each one arrived: 40 and 2 give 42.
        return static_cast<LRESULT>(wParam) + lParam;
    }

private:
    std::vector<UINT>* log_;
};

TEST(WindowTest, ChildrenKnowTheirParentAndAreFoundById) {
    auto dialog = Window::Create<Window>(HWND(), "#32770", 105, "Debug");
    auto label = Window::Create<Window>(dialog->Handle(), "Static", 241, "Variable name:");
    auto bar = Window::Create<RecordingWindow>(dialog->Handle(), 227);

    EXPECT_EQ(dialog->Children().size(), 2u);
    EXPECT_TRUE(GetDlgItem(dialog->Handle(), 241) == label->Handle());
    EXPECT_TRUE(GetDlgItem(dialog->Handle(), 227) == bar->Handle());
    EXPECT_FALSE(GetDlgItem(dialog->Handle(), 999));
    EXPECT_TRUE(GetParent(bar->Handle()) == dialog->Handle());
    EXPECT_FALSE(GetParent(dialog->Handle()));
    EXPECT_EQ(label->ClassName(), "Static");
    EXPECT_EQ(label->Text(), "Variable name:");
    label->SetText("Name:");
    EXPECT_EQ(label->Text(), "Name:");
}

TEST(WindowTest, SendMessageOnTheOwningThreadCallsTheProcedureAtOnce) {
    std::vector<UINT> log;
    auto window = Window::Create<RecordingWindow>(HWND(), 1, &log);
    EXPECT_EQ(SendMessage(window->Handle(), WM_USER + 5, 40, 2), 42);
    // On the owning thread a notice runs the procedure at once as well, which is why both messages
    // are in the log with no pump in between.
    EXPECT_TRUE(SendNotifyMessage(window->Handle(), WM_USER + 6, 0, 0));
    EXPECT_EQ(log, (std::vector<UINT>{WM_USER + 5, WM_USER + 6}));
}

TEST(WindowTest, DestroySendsDestroyToChildrenAndKillsTheHandles) {
    std::vector<UINT> parentLog;
    std::vector<UINT> childLog;
    auto parent = Window::Create<RecordingWindow>(HWND(), 1, &parentLog);
    // The returned pointer is dropped at the end of this statement, so only the parent keeps the
    // child alive.
    HWND child = Window::Create<RecordingWindow>(parent->Handle(), 2, &childLog)->Handle();
    ASSERT_TRUE(child);

    parent->Destroy();
    EXPECT_EQ(parentLog, std::vector<UINT>{WM_DESTROY});
    EXPECT_EQ(childLog, std::vector<UINT>{WM_DESTROY});
    EXPECT_FALSE(child) << "the parent owned the child";
    // A live window would have returned 2 here, so 0 means that nothing was called.
    EXPECT_EQ(SendMessage(child, WM_USER, 1, 1), 0);
    EXPECT_FALSE(PostMessage(child, WM_USER, 0, 0));
}

}  // namespace
}  // namespace qm::platform
