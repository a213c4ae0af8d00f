#pragma once

#include <memory>

#include "host/api/IDebugger.h"
#include "platform/com/ComObject.h"
#include "platform/com/ConnectionPoint.h"

namespace qm::host::standin {

// The IDE's debugger object: the debugger's operations (a scripted or a
// GDB/MI one) and the connection point of its events.
class DebuggerObject : public platform::ComObject<IDebugger, platform::IConnectionPointContainer> {
public:
    explicit DebuggerObject(std::shared_ptr<IDebugger> debugger);

    platform::HRESULT DefaultRadix(std::int32_t* radix) override;
    platform::HRESULT State(std::int32_t* state) override;
    platform::HRESULT Evaluate(std::u16string_view expression, std::u16string* value) override;
    platform::HRESULT FindConnectionPoint(platform::REFIID iid,
                                          platform::IConnectionPoint** point) override;

    platform::ConnectionPoint& Events() { return *events_; }
    void FireBreakpointHit();

private:
    std::shared_ptr<IDebugger> debugger_;
    platform::ComPtr<platform::ConnectionPoint> events_;
};

}  // namespace qm::host::standin
