#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "cbhost/GdbBridge.h"
#include "host/api/IDebugger.h"
#include "host/standin/debugger/GdbMiDebugger.h"

namespace qm::cbhost {

// The IDE's debugger as the add-in sees it in Code::Blocks: the program
// Code::Blocks' own debugger runs, read through the bridge into its gdb
// (GdbBridge) by the stand-in's GDB/MI debugger, which adapts the viewer's
// expressions and reads containers from snapshots as it does for the
// stand-in IDE. Evaluate and State may come from any thread; the
// debugger's events (Paused, Continued, Finished) from Code::Blocks' main
// thread, which also takes in a gdb that connected.
class CbDebugger : public host::IDebugger {
public:
    explicit CbDebugger(std::unique_ptr<GdbBridge> bridge) : bridge_(std::move(bridge)) {}

    // The command Code::Blocks' gdb runs first (the bridge's script).
    std::string InitCommand() const { return bridge_->InitCommand(); }

    // Code::Blocks' debugger stopped its program; `stopped` says whether
    // a program is there and stopped (running and stopped).
    void Paused(bool stopped);
    // The program runs again, or the debugger ended.
    void Continued();
    // Whether a gdb answers (it connected and was set up).
    bool Connected();

    qm::platform::HRESULT DefaultRadix(std::int32_t* radix) override;
    qm::platform::HRESULT State(std::int32_t* state) override;
    qm::platform::HRESULT Evaluate(std::u16string_view expression, std::u16string* value) override;

private:
    std::shared_ptr<host::standin::GdbMiDebugger> Gdb();

    std::unique_ptr<GdbBridge> bridge_;  // main thread
    std::mutex mutex_;
    std::shared_ptr<host::standin::GdbMiDebugger> gdb_;  // under mutex_
    std::atomic<bool> stopped_{false};
};

}  // namespace qm::cbhost
