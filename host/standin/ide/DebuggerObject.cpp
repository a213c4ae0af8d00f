/*
 * Passes debugger queries on to the wrapped debugger and adds a connection point for debugger
 * events. The two sides are independent: FireBreakpointHit notifies the sinks without consulting
 * the debugger.
 */
#include "host/standin/ide/DebuggerObject.h"

#include "host/api/IApplicationEvents.h"

namespace qm::host::standin {

using namespace platform;

// `debugger` must not be null, since the queries call through it unchecked.
DebuggerObject::DebuggerObject(std::shared_ptr<IDebugger> debugger)
    : debugger_(std::move(debugger)),
      events_(ComObject<IConnectionPoint>::Make<ConnectionPoint>(IDebuggerEvents::kIid)) {}

HRESULT DebuggerObject::DefaultRadix(std::int32_t* radix) {
    return debugger_->DefaultRadix(radix);
}

HRESULT DebuggerObject::State(std::int32_t* state) {
    return debugger_->State(state);
}

HRESULT DebuggerObject::Evaluate(std::u16string_view expression, std::u16string* value) {
    return debugger_->Evaluate(expression, value);
}

HRESULT DebuggerObject::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
    if (point == nullptr) {
        return E_POINTER;
    }
    *point = nullptr;
    // Any other interface leaves the caller's pointer null. On a match, Detach hands over a
    // reference that the caller must release.
    if (iid != IDebuggerEvents::kIid) {
        return CONNECT_E_NOCONNECTION;
    }
    *point = ComPtr<IConnectionPoint>(events_.Get()).Detach();
    return S_OK;
}

void DebuggerObject::FireBreakpointHit() {
    events_->Fire<IDebuggerEvents>([](IDebuggerEvents* sink) { sink->BreakpointHit(nullptr); });
}

}  // namespace qm::host::standin
