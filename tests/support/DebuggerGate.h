#pragma once

#include <atomic>
#include <string>

#include "host/standin/debugger/ScriptedDebugger.h"
#include "support/Gate.h"

namespace qm::test {

// One of the gates (tests/support/README.md): holds a scripted debugger's
// evaluation of one expression, so a walk of the container viewer is
// stopped, closed or aborted in its middle every time. It is the
// debugger's hook from construction on; a test that goes on with the
// debugger after the gate resets the hook.
class DebuggerGate : public Gate {
public:
    // Holds the `occurrence`th time `at` is asked (from 1).
    DebuggerGate(host::standin::ScriptedDebugger& debugger, std::string at, int occurrence = 1) {
        debugger.SetHook([this, at = std::move(at), occurrence](const std::string& expression) {
            if (expression == at && ++seen_ == occurrence) {
                Hold();
            }
        });
    }

private:
    std::atomic<int> seen_{0};
};

}  // namespace qm::test
