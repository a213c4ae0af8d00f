/*
 * Keeps hold of the current gdb connection and answers the add-in's queries from it. Paused takes
 * in a newly connected gdb, and Paused and Continued both set stopped_ and pass the state on to
 * the gdb. The queries fetch a shared pointer through Gdb(), so a connection replaced meanwhile
 * lives until their call returns, and mutex_ guards the pointer, not the query.
 */
#include "cbhost/CbDebugger.h"

namespace qm::cbhost {

using qm::platform::E_FAIL;
using qm::platform::E_POINTER;
using qm::platform::HRESULT;
using qm::platform::S_OK;

void CbDebugger::Paused(bool stopped) {
    // A gdb started since connects as it sources the script: the newest
    // replaces the one before (whose session has ended).
    if (std::unique_ptr<host::standin::MiLink> link = bridge_->Accept()) {
        auto connected = host::standin::GdbMiDebugger::Connect(std::move(link));
        // Connect has already run by now, so other threads do not wait on the mutex while it
        // works. If it failed, gdb_ becomes null.
        std::lock_guard guard(mutex_);
        gdb_ = connected ? *connected : nullptr;
    }
    stopped_ = stopped;
    if (auto gdb = Gdb()) {
        gdb->Observe(stopped);
    }
}

void CbDebugger::Continued() {
    stopped_ = false;
    if (auto gdb = Gdb()) {
        gdb->Observe(false);
    }
}

bool CbDebugger::Connected() {
    return Gdb() != nullptr;
}

std::shared_ptr<host::standin::GdbMiDebugger> CbDebugger::Gdb() {
    std::lock_guard guard(mutex_);
    if (gdb_ && !gdb_->IsStarted()) {
        gdb_.reset();  // its gdb went
    }
    return gdb_;
}

HRESULT CbDebugger::DefaultRadix(std::int32_t* radix) {
    if (radix == nullptr) {
        return E_POINTER;
    }
    auto gdb = Gdb();
    if (!gdb) {
        *radix = 10;  // gdb's own until one says otherwise
        return S_OK;
    }
    return gdb->DefaultRadix(radix);
}

HRESULT CbDebugger::State(std::int32_t* state) {
    if (state == nullptr) {
        return E_POINTER;
    }
    *state = stopped_ && Gdb() ? 1 : 0;
    return S_OK;
}

HRESULT CbDebugger::Evaluate(std::u16string_view expression, std::u16string* value) {
    if (value == nullptr) {
        return E_POINTER;
    }
    auto gdb = Gdb();
    if (!gdb || !stopped_) {
        return E_FAIL;
    }
    return gdb->Evaluate(expression, value);
}

}  // namespace qm::cbhost
