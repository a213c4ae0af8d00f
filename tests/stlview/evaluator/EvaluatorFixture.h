#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EvaluatorHarness.h"
#include "host/standin/debugger/ScriptedDebugger.h"
#include "stlview/evaluator/CContainerEvaluator.h"

// The setup the evaluators' walks share over the scripted debugger.
namespace qm::stlview::test {

// "first", "first + 1", ...: `count` element values.
inline std::vector<std::string> Numbers(int count, int first = 0) {
    std::vector<std::string> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(std::to_string(first + i));
    }
    return values;
}

// What comes before every Start: the variable named, prepared, and the
// viewer's bar handed over.
inline ::testing::AssertionResult Prepared(CContainerEvaluator& evaluator, FakeViewer& viewer,
                                           const std::string& name) {
    evaluator.SetVariableName(name);
    if (!evaluator.Prepare()) {
        return ::testing::AssertionFailure() << "Prepare of " << name << " failed";
    }
    evaluator.SetProgressWindow(viewer.Progress());
    return ::testing::AssertionSuccess();
}

// One evaluator of kind `Evaluator` on a scripted debugger, with its viewer.
template <typename Evaluator>
class EvaluatorFixture : public ::testing::Test {
protected:
    std::shared_ptr<host::standin::ScriptedDebugger> debugger =
        std::make_shared<host::standin::ScriptedDebugger>();
    FakeViewer viewer;
    Evaluator evaluator{debugger};

    // Walks `name` from `from` to `to` to its end; the debugger's log then
    // holds the walk's questions alone.
    void Walk(const std::string& name, int from, int to) {
        ASSERT_TRUE(Prepared(evaluator, viewer, name));
        debugger->ClearLog();
        ASSERT_TRUE(evaluator.Start(from, to));
        ASSERT_TRUE(viewer.WaitDone());
    }
};

}  // namespace qm::stlview::test
