/*
 * Drives evaluators over a scripted debugger through the turns a walk can take: stopped midway,
 * destroyed midway, started on an empty range, started twice, or given no debugger. A DebuggerGate
 * holds the worker thread at one chosen expression, so the test thread can act at a known point of
 * the walk. The viewer's notices are handled only while the test pumps its queue, so the done
 * count and the bar are read after WaitDone or Pump. The scripted memory is then read directly, to
 * see that pointers the walk borrowed are back in place.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "EvaluatorFixture.h"
#include "EvaluatorHarness.h"
#include "ScriptedContainers.h"
#include "platform/win/ProgressBar.h"
#include "stlview/evaluator/CEvaluatorSet.h"
#include "stlview/evaluator/CListEvaluator.h"
#include "stlview/evaluator/CTreeEvaluator.h"
#include "support/DebuggerGate.h"

namespace qm::stlview {
namespace {

using host::standin::ScriptedDebugger;
using host::standin::ScriptedMemory;
using qm::test::DebuggerGate;
using test::Numbers;
using test::Pointer;

// Keys count up from 0 and each value is its key negated, so entry 5 is {"5", "-5"} and a key
// can't pass for its value. Entry 0 is the exception, with "0" for both.
std::vector<test::TreeEntry> MapEntries(int count) {
    std::vector<test::TreeEntry> entries;
    for (int i = 0; i < count; ++i) {
        entries.push_back({std::to_string(i), std::to_string(-i)});
    }
    return entries;
}

// Stops `evaluator` while its worker waits at the gate: the stop request is
// made first, then the worker is let go and leaves at its next step.
void StopAtGate(CContainerEvaluator& evaluator, DebuggerGate& gate) {
    // The gate has to be reached first, or the stop could come before the walk has got to the
    // point under test.
    gate.WaitUntilHeld();
    // The handle is taken before Stop, because the evaluator no longer has a worker to hand out
    // once Stop has returned.
    platform::ThreadHandle worker = evaluator.Worker();
    // Stop runs on a thread of its own so that this one stays free to open the gate. Waiting here
    // for a worker that is still held would block both.
    std::thread stopper([&] { evaluator.Stop(); });
    // Opening the gate before the request is visible would let the worker walk on, perhaps to the
    // end, and the stop would not fall in the middle.
    while (!worker.StopRequested()) {
        std::this_thread::yield();
    }
    gate.Open();
    stopper.join();
}

// The path to element i of a list whose head is untouched. The head is no element itself, so it
// takes i + 1 steps: for "l" and 2 the result is (l)._Head->_Next->_Next->_Next->_Value.
std::string ListValuePath(const std::string& n, int i) {
    std::string path = "(" + n + ")._Head";
    for (int k = 0; k <= i; ++k) {
        path += "->_Next";
    }
    return path + "->_Value";
}

TEST(EvaluatorLifecycleTest, StopInTheMiddleOfAListWalkPutsTheHeadBackAndPostsNoDone) {
    auto debugger = std::make_shared<ScriptedDebugger>();
    auto list = test::AddList(*debugger, "x", Numbers(40));
    // Element 10 comes after the first park (after element 7).
    DebuggerGate gate(*debugger, "(x)._Head->_Next->_Next->_Next->_Next->_Value");
    test::FakeViewer viewer;
    CListEvaluator evaluator(debugger);
    ASSERT_TRUE(test::Prepared(evaluator, viewer, "x"));
    ASSERT_TRUE(evaluator.Start(2, 40));
    StopAtGate(evaluator, gate);

    // Read from the scripted memory and not through the evaluator, so the answer doesn't depend on
    // the code under test. In a sound list the head's _Next is the first node.
    auto head =
        debugger->WithMemory([&](ScriptedMemory& m) { return m.Field(list.head, "_Next"); });
    EXPECT_EQ(head, Pointer(list.nodes[0]));
    EXPECT_EQ(evaluator.GetValue(0), "") << "results are dropped";
    EXPECT_FALSE(evaluator.Worker());
    // A done notice posted by mistake would sit uncounted in the queue, so the count of 0 means
    // something only after pumping.
    viewer.Pump();
    EXPECT_EQ(viewer.dialog->done, 0);
    EXPECT_EQ(viewer.progress->Position(), 2) << "Stop moves the bar back to from";
}

TEST(EvaluatorLifecycleTest, DestroyingTheSetDuringATreeWalkGivesTheLeftmostItsNilBack) {
    auto debugger = std::make_shared<ScriptedDebugger>();
    auto tree = test::AddTree(*debugger, "t", MapEntries(60), "0");
    // The leftmost node's _Left is nil in a sound tree, so a value can be read through it only
    // after the walk has parked a node there. Holding the worker at this path therefore catches it
    // with the tree changed.
    DebuggerGate gate(*debugger, "((t)._Tr._Head->_Left->_Left)->_Value.second");
    test::FakeViewer viewer;
    auto set = std::make_unique<CEvaluatorSet>(debugger);
    CContainerEvaluator& evaluator = *set->GetEvaluator(2);
    ASSERT_TRUE(test::Prepared(evaluator, viewer, "t"));
    ASSERT_TRUE(evaluator.Start(0, 60));
    gate.WaitUntilHeld();
    // Taken while the set is alive: `evaluator` refers into the set and must not be touched once
    // the closer has begun to destroy it.
    platform::ThreadHandle worker = evaluator.Worker();
    std::thread closer([&] { set.reset(); });  // the dialog closing mid-walk
    while (!worker.StopRequested()) {
        std::this_thread::yield();
    }
    gate.Open();
    closer.join();

    auto left =
        debugger->WithMemory([&](ScriptedMemory& m) { return m.Field(tree.leftmost, "_Left"); });
    EXPECT_EQ(left, Pointer(tree.nil));
    viewer.Pump();
    EXPECT_EQ(viewer.dialog->done, 0);
}

TEST(EvaluatorLifecycleTest, StopInTheMiddleOfATreeWalkRestoresTheParkedPointer) {
    auto debugger = std::make_shared<ScriptedDebugger>();
    auto tree = test::AddTree(*debugger, "t", MapEntries(60), "0");
    test::FakeViewer viewer;
    // Declared outside the block so that the gate outlives the set and the worker it holds.
    std::unique_ptr<DebuggerGate> gate;
    {
        CEvaluatorSet set(debugger);
        CContainerEvaluator& evaluator = *set.GetEvaluator(3);
        ASSERT_TRUE(test::Prepared(evaluator, viewer, "t"));
        // The value of element 40 is read through a parked path.
        gate = std::make_unique<DebuggerGate>(*debugger,
                                              "((t)._Tr._Head->_Left->_Left)->_Value.second");
        ASSERT_TRUE(evaluator.Start(0, 60));
        gate->WaitUntilHeld();
        // Shows that the tree really is changed at this moment. Without it the last check would
        // also pass for a walk that never wrote to the node.
        auto parked = debugger->WithMemory(
            [&](ScriptedMemory& m) { return m.Field(tree.leftmost, "_Left"); });
        EXPECT_NE(parked, Pointer(tree.nil)) << "the walk has parked a node";
        StopAtGate(evaluator, *gate);
        viewer.Pump();
        EXPECT_EQ(viewer.dialog->done, 0);
        EXPECT_EQ(evaluator.GetValue(0), "");
    }
    // Read after the set is gone, so this covers what Stop put back and also that the destructor
    // left it alone.
    auto left =
        debugger->WithMemory([&](ScriptedMemory& m) { return m.Field(tree.leftmost, "_Left"); });
    EXPECT_EQ(left, Pointer(tree.nil));
}

TEST(EvaluatorLifecycleTest, StartWithFromEqualToPostsRangePositionAndDone) {
    auto debugger = std::make_shared<ScriptedDebugger>();
    test::AddList(*debugger, "l", Numbers(5));
    test::FakeViewer viewer;
    CListEvaluator evaluator(debugger);
    ASSERT_TRUE(test::Prepared(evaluator, viewer, "l"));
    // Drops the questions Prepare asked, so the log checked below belongs to the walk.
    debugger->ClearLog();
    ASSERT_TRUE(evaluator.Start(3, 3));
    ASSERT_TRUE(viewer.WaitDone());
    EXPECT_EQ(viewer.progress->Low(), 3);
    EXPECT_EQ(viewer.progress->High(), 3);
    EXPECT_EQ(viewer.progress->Position(), 3);
    EXPECT_EQ(evaluator.GetCount(), 0);
    // An empty range may still ask about the container, but it must not read an element, and each
    // element read ends in _Value.
    for (const auto& expression : debugger->Log()) {
        EXPECT_FALSE(expression.ends_with("_Value")) << expression;
    }
}

// A progress bar that counts the positions it is moved to.
class CountingProgress : public platform::ProgressBar {
public:
    CountingProgress() : ProgressBar(227) {}
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM w,
                                 platform::LPARAM l) override {
        // Counts each request to move, even one to the position the bar already has, before the
        // base class handles it.
        moves += message == platform::PBM_SETPOS ? 1 : 0;
        return ProgressBar::WindowProc(message, w, l);
    }
    int moves = 0;
};

// A notice per element would keep the viewer's thread busier than the
// walk: the bar moves in steps, and a walk that ends between two steps
// (here one that meets its head before its size) still shows where it
// ended.
TEST(EvaluatorLifecycleTest, TheBarMovesInStepsAndEndsWhereTheWalkEnded) {
    auto debugger = std::make_shared<ScriptedDebugger>();
    test::AddList(*debugger, "l", Numbers(699));
    // The list has 699 nodes but claims 1000, so the walk comes round to the head after element
    // 698. That index is where the bar must stand, though the range given to Start ends at 1000.
    debugger->SetReply("(l)._Size", "1000");
    test::FakeViewer viewer;
    auto progress = platform::Window::Create<CountingProgress>(viewer.dialog->Handle());
    CListEvaluator evaluator(debugger);
    evaluator.SetVariableName("l");
    ASSERT_TRUE(evaluator.Prepare());
    evaluator.SetProgressWindow(progress->Handle());
    ASSERT_TRUE(evaluator.Start(0, 1000));
    ASSERT_TRUE(viewer.WaitDone());
    ASSERT_EQ(evaluator.GetCount(), 699);
    EXPECT_EQ(progress->Position(), 698);
    // One move per element would give about 699, and a bar moved only at the ends would give a
    // handful. The bounds leave the exact step open.
    EXPECT_GT(progress->moves, 100);
    EXPECT_LT(progress->moves, 300);
}

// A viewer dialog that owns its evaluators, as the real one does, and notes
// the thread it was destroyed on.
class OwningDialog : public platform::Window {
public:
    OwningDialog(std::shared_ptr<ScriptedDebugger> debugger, std::thread::id* destroyedOn)
        : Window("#32770", 105, "Debug STL Containers..."),
          set(std::make_unique<CEvaluatorSet>(std::move(debugger))),
          destroyedOn_(destroyedOn) {}
    ~OwningDialog() override {
        // Reset by hand so that the evaluators are gone before the thread is noted and while the
        // dialog's window base still exists.
        set.reset();
        *destroyedOn_ = std::this_thread::get_id();
    }
    std::unique_ptr<CEvaluatorSet> set;

private:
    std::thread::id* destroyedOn_;
};

// The viewer let go just as the done notice is posted: the dialog and its
// evaluators must go on the viewer's thread, never on the worker (which
// would join itself and unlock a freed lock).
TEST(EvaluatorLifecycleTest, AViewerClosedDuringTheDoneNoticeIsDestroyedOnItsOwnThread) {
    auto debugger = std::make_shared<ScriptedDebugger>();
    test::AddList(*debugger, "l", Numbers(0));
    // The moment at which the worker posts its notice differs from run to run, so the race is
    // tried 50 times, with a new dialog each time.
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        // Starts as the id of no thread, so the comparison below also fails if the dialog has not
        // been destroyed by then. It is declared before the dialog because the destructor writes
        // to it.
        std::thread::id destroyedOn;
        auto dialog =
            platform::Window::Create<OwningDialog>(platform::HWND(), debugger, &destroyedOn);
        auto progress = platform::Window::Create<platform::ProgressBar>(dialog->Handle(), 227);
        // Held separately, since the queue is still needed after the dialog is gone.
        auto queue = dialog->Queue();
        CContainerEvaluator& evaluator = *dialog->set->GetEvaluator(6);
        evaluator.SetVariableName("l");
        ASSERT_TRUE(evaluator.Prepare());
        evaluator.SetProgressWindow(progress->Handle());
        progress.reset();  // the dialog owns it
        ASSERT_TRUE(evaluator.Start(0, 0));
        // Start queued the position notice; the done notice is the second.
        while (dialog.use_count() == 1 && queue->Size() < 2) {
        }
        // The wait above ends when someone else holds the dialog too, or when both notices are
        // queued, so the test's reference is dropped close to the post.
        dialog.reset();
        EXPECT_EQ(destroyedOn, std::this_thread::get_id());
        // Clears out this round's notices, so none is left to count towards the two the next round
        // waits for.
        queue->PumpPending();
    }
}

TEST(EvaluatorLifecycleTest, StopAfterAFinishedWalkEmptiesResultsAndResetsTheBar) {
    auto debugger = std::make_shared<ScriptedDebugger>();
    test::AddList(*debugger, "l", Numbers(20));
    test::FakeViewer viewer;
    CListEvaluator evaluator(debugger);
    ASSERT_TRUE(test::Prepared(evaluator, viewer, "l"));
    // Results are numbered from the start of the range: with from 1, GetValue(0) is element 1, and
    // the last element read is 19.
    ASSERT_TRUE(evaluator.Start(1, 20));
    ASSERT_TRUE(viewer.WaitDone());
    ASSERT_EQ(evaluator.GetValue(0), "1");
    EXPECT_EQ(viewer.progress->Position(), 19);
    debugger->ClearLog();

    evaluator.Stop();
    EXPECT_EQ(evaluator.GetValue(0), "");
    EXPECT_TRUE(debugger->Log().empty()) << "the walk already put the head back";
    // Pumped so that the bar's move back is carried out and a second done notice, if there were
    // one, would be counted.
    viewer.Pump();
    EXPECT_EQ(viewer.progress->Position(), 1);
    EXPECT_EQ(viewer.dialog->done, 1);
}

TEST(EvaluatorLifecycleTest, NothingIsAskedUntilTheDebuggerReportsAProgram) {
    auto debugger = std::make_shared<ScriptedDebugger>();
    test::AddList(*debugger, "l", Numbers(2));
    debugger->SetState(0);
    test::FakeViewer viewer;
    CListEvaluator evaluator(debugger);
    evaluator.SetVariableName("l");
    evaluator.SetProgressWindow(viewer.Progress());
    EXPECT_FALSE(evaluator.Prepare());
    EXPECT_FALSE(evaluator.Start(0, 2));
    // Both refusals must come from the state alone, before an expression is sent.
    EXPECT_EQ(debugger->EvaluationCount(), 0u);

    debugger->SetState(1);
    EXPECT_TRUE(evaluator.Prepare());
    debugger->SetState(0);  // once seen, the state is not read again
    ASSERT_TRUE(evaluator.Start(0, 2));
    ASSERT_TRUE(viewer.WaitDone());
    EXPECT_EQ(evaluator.GetValue(1), "1");
}

TEST(EvaluatorLifecycleTest, WithoutADebuggerEverythingFailsQuietly) {
    CListEvaluator evaluator(nullptr);
    evaluator.SetVariableName("l");
    EXPECT_FALSE(evaluator.Prepare());
    EXPECT_FALSE(evaluator.Start(0, 1));
    EXPECT_EQ(evaluator.EvaluateText("l"), "");
    EXPECT_EQ(evaluator.GetError(), 0);
}

TEST(EvaluatorLifecycleTest, TheSetMapsTheTypeListToItsNineEvaluators) {
    auto debugger = std::make_shared<ScriptedDebugger>();
    CEvaluatorSet set(debugger);
    EXPECT_EQ(set.GetEvaluator(12), nullptr);
    EXPECT_EQ(set.GetEvaluator(-1), nullptr);
    // The code expected at each type list index. No variable has been prepared, so the tree
    // entries 2 to 5 show 1 here; after Prepare the code follows the actual container.
    const int kinds[12] = {4, 6, 1, 1, 1, 1, 5, 4, 4, 4, 4, 4};
    std::set<CContainerEvaluator*> distinct;
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        ASSERT_NE(set.GetEvaluator(k), nullptr);
        EXPECT_EQ(set.GetEvaluator(k)->GetKindCode(), kinds[k]);
        distinct.insert(set.GetEvaluator(k));
    }
    // Twelve indexes give nine objects, which fits indexes 2 to 5 sharing one evaluator and the
    // other eight having their own.
    EXPECT_EQ(distinct.size(), 9u);
    EXPECT_EQ(set.GetEvaluator(2), set.GetEvaluator(5));
}

TEST(EvaluatorLifecycleTest, ASecondStartWhileAWalkRunsIsRefused) {
    auto debugger = std::make_shared<ScriptedDebugger>();
    test::AddList(*debugger, "l", Numbers(5));
    // Element 2 comes early enough in the walk to be read by its full path from the head.
    DebuggerGate gate(*debugger, ListValuePath("l", 2));
    test::FakeViewer viewer;
    CListEvaluator evaluator(debugger);
    ASSERT_TRUE(test::Prepared(evaluator, viewer, "l"));
    ASSERT_TRUE(evaluator.Start(0, 5));
    gate.WaitUntilHeld();
    EXPECT_FALSE(evaluator.Start(0, 5));
    gate.Open();
    // The refused call must leave the first walk undisturbed, so that one still finishes with all
    // of its results.
    ASSERT_TRUE(viewer.WaitDone());
    EXPECT_EQ(evaluator.GetValue(4), "4");
}

}  // namespace
}  // namespace qm::stlview
