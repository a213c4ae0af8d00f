#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "ScriptedContainers.h"
#include "ViewerFixture.h"
#include "support/DebuggerGate.h"

namespace qm::stlview::test {
namespace {

using host::standin::ScriptedMemory;
using platform::HWND;
using platform::UserClick;
using qm::test::DebuggerGate;

// Opens the gate once the walk has been asked to stop, so the stop is
// seen by a walk that is still running.
std::thread OpenWhenStopped(DebuggerGate& gate, platform::ThreadHandle worker) {
    return std::thread([&gate, worker] {
        gate.WaitUntilHeld();
        while (!worker.StopRequested()) {
            std::this_thread::yield();
        }
        gate.Open();
    });
}

std::string ListPath(const std::string& name, int element) {
    std::string path = "(" + name + ")._Head";
    for (int i = 0; i <= element; ++i) {
        path += "->_Next";
    }
    return path;
}

class WalkLifetimeTest : public ViewerFixture {
protected:
    ScriptedList AddNumbers(int count) {
        std::vector<std::string> values;
        for (int i = 0; i < count; ++i) {
            values.push_back(std::to_string(i));
        }
        return AddList(*debugger_, "v", values);
    }
    std::string HeadNext(const ScriptedList& list) {
        return debugger_->WithMemory(
            [&](ScriptedMemory& memory) { return memory.Field(list.head, "_Next").value_or(""); });
    }
};

// The second time this path is asked is for element 12, after the path
// was shortened once, so the head's _Next holds a parked node while the
// walk waits.
TEST_F(WalkLifetimeTest, ClosingDuringAWalkStopsItAndPutsTheParkedPointerBack) {
    ScriptedList list = AddNumbers(20);
    const std::string before = HeadNext(list);
    DebuggerGate gate(*debugger_, ListPath("v", 5) + "->_Value", 2);
    std::thread opener;
    RunViewer("v", [&](HWND viewer, CStlDbgDlg& dialog) {
        gate.WaitUntilHeld();
        opener = OpenWhenStopped(gate, dialog.CurrentEvaluator()->Worker());
        EXPECT_TRUE(dialog.WalkRunning());
        EXPECT_NE(HeadNext(list), before);  // a pointer is parked right now
        EXPECT_TRUE(UserClick(viewer, platform::IDCANCEL));
    });
    opener.join();
    EXPECT_EQ(HeadNext(list), before);
    EXPECT_EQ(debugger_->Log().back(), "(v)._Head->_Next=" + before);
}

TEST_F(WalkLifetimeTest, AbortStopsTheWalkAndANewOneShowsOnlyItsOwnRows) {
    ScriptedList list = AddNumbers(20);
    const std::string before = HeadNext(list);
    auto gate = std::make_unique<DebuggerGate>(*debugger_, ListPath("v", 5) + "->_Value", 2);
    std::thread opener;
    RunViewer("v", [&](HWND viewer, CStlDbgDlg& dialog) {
        gate->WaitUntilHeld();
        opener = OpenWhenStopped(*gate, dialog.CurrentEvaluator()->Worker());
        ASSERT_TRUE(UserClick(viewer, kAbort));
        opener.join();
        EXPECT_FALSE(Enabled(viewer, kAbort));
        EXPECT_FALSE(dialog.WalkRunning());
        EXPECT_EQ(HeadNext(list), before);
        debugger_->SetHook(nullptr);

        ASSERT_TRUE(platform::UserType(viewer, kFrom, "15"));
        ASSERT_TRUE(UserClick(viewer, kEvaluate));
        ASSERT_TRUE(WaitShown(viewer));
        EXPECT_EQ(Column(viewer, 1), (std::vector<std::string>{"15", "16", "17", "18", "19"}));
    });
    EXPECT_EQ(HeadNext(list), before);
}

// A walk that has finished but whose notice is still queued when the user
// aborts: the notice must not show the next walk's rows half-way.
TEST_F(WalkLifetimeTest, TheNoticeOfAStoppedWalkIsNotTakenForTheNextOne) {
    ScriptedList list = AddNumbers(5);
    RunViewer("v", [&](HWND viewer, CStlDbgDlg& dialog) {
        // The walk auto expansion started runs to its end; its notice waits.
        dialog.CurrentEvaluator()->Worker().Wait(platform::kInfinite);
        ASSERT_TRUE(UserClick(viewer, kAbort));
        DebuggerGate gate(*debugger_, ListPath("v", 2) + "->_Value");
        ASSERT_TRUE(UserClick(viewer, kEvaluate));
        gate.WaitUntilHeld();
        platform::MessageQueue::ForCurrentThread()->PumpPending();
        EXPECT_TRUE(dialog.WalkRunning());
        EXPECT_TRUE(Enabled(viewer, kAbort));
        EXPECT_TRUE(Column(viewer, 0).empty());
        gate.Open();
        ASSERT_TRUE(WaitShown(viewer));
        EXPECT_EQ(Column(viewer, 1), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
        debugger_->SetHook(nullptr);
    });
}

// Changing the kind during a walk stops the walk first: the evaluators
// allow no Prepare while one runs.
TEST_F(WalkLifetimeTest, ChoosingAKindDuringAWalkStopsTheWalkFirst) {
    ScriptedList list = AddNumbers(20);
    const std::string before = HeadNext(list);
    DebuggerGate gate(*debugger_, ListPath("v", 5) + "->_Value", 2);
    std::thread opener;
    RunViewer("v", [&](HWND viewer, CStlDbgDlg& dialog) {
        gate.WaitUntilHeld();
        opener = OpenWhenStopped(gate, dialog.CurrentEvaluator()->Worker());
        EXPECT_NE(HeadNext(list), before);
        ASSERT_TRUE(platform::UserPick(viewer, kKinds, "std::vector"));
        opener.join();
        EXPECT_FALSE(dialog.WalkRunning());
        EXPECT_FALSE(Enabled(viewer, kTo));  // "v" is no vector
        EXPECT_EQ(HeadNext(list), before);
    });
}

}  // namespace
}  // namespace qm::stlview::test
