/*
 * Declares the two event interfaces through which the IDE calls into its add-ins, one for the
 * application and one for the debugger. Both are purely abstract, so a sink must implement every
 * handler, including those of events it ignores.
 */
#pragma once

#include <cstdint>

#include "platform/com/Dispatch.h"

namespace qm::host {

// What the IDE tells the add-ins about itself; every handler returns S_OK.
class IApplicationEvents : public platform::IDispatch {
public:
    using Base = platform::IDispatch;
    static constexpr platform::IID kIid =
        platform::MakeGuid("{3996C45D-D1D3-45E1-8C22-9AE50D90B328}");

    // The order of declaration fixes the vtable slots; moving or inserting a handler breaks
    // add-ins built against the old order.
    virtual platform::HRESULT BeforeBuildStart() = 0;
    virtual platform::HRESULT BuildFinish(std::int32_t errors, std::int32_t warnings) = 0;
    virtual platform::HRESULT BeforeApplicationShutDown() = 0;
    // By COM's rule for input pointers, a sink that keeps the document after returning must AddRef
    // it.
    virtual platform::HRESULT DocumentOpen(platform::IDispatch* document) = 0;
    virtual platform::HRESULT BeforeDocumentClose(platform::IDispatch* document) = 0;
    virtual platform::HRESULT DocumentSave(platform::IDispatch* document) = 0;
    virtual platform::HRESULT NewDocument(platform::IDispatch* document) = 0;
    virtual platform::HRESULT WindowActivate(platform::IDispatch* window) = 0;
    virtual platform::HRESULT WindowDeactivate(platform::IDispatch* window) = 0;
    virtual platform::HRESULT WorkspaceOpen() = 0;
    virtual platform::HRESULT WorkspaceClose() = 0;
    virtual platform::HRESULT NewWorkspace() = 0;
};

// What the IDE's debugger tells the add-ins.
class IDebuggerEvents : public platform::IDispatch {
public:
    using Base = platform::IDispatch;
    static constexpr platform::IID kIid =
        platform::MakeGuid("{7760DA9A-2B5B-41C8-B598-07533DF98F39}");

    virtual platform::HRESULT BreakpointHit(platform::IDispatch* breakpoint) = 0;
};

}  // namespace qm::host
