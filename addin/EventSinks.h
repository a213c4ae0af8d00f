/*
 * Receives the IDE's application and debugger events and passes on the few that matter to the
 * add-in. Commands makes the sinks, advises them and sets their owner; a document save or a
 * workspace opened or created then goes with that owner to the workspace event functions. The
 * remaining events are answered with S_OK and have no effect.
 */
#pragma once

#include "addin/events/WorkspaceEvents.h"
#include "host/api/IApplicationEvents.h"
#include "platform/com/ComObject.h"
#include "platform/com/ConnectionPoint.h"

namespace qm::addin {

// A declaration is enough, since only pointers are used here; Commands.h includes this header, so
// including it in return would make a circle.
class Commands;

// Late-bound event calls are not used: the IDE calls the sinks through
// their interfaces.
template <typename I>
class EventSink : public platform::ComObject<I> {
public:
    explicit EventSink(Commands* commands) : commands_(commands) {}

    platform::HRESULT GetIDsOfNames(const char16_t* const*, std::uint32_t,
                                    platform::DISPID*) override {
        return platform::E_NOTIMPL;
    }
    platform::HRESULT Invoke(platform::DISPID, platform::WORD, platform::DISPPARAMS*,
                             platform::VARIANT*) override {
        return platform::E_NOTIMPL;
    }

    Commands* Owner() const { return commands_; }
    // The cookie from Advise, kept here so that Commands can hand it back to Unadvise.
    platform::DWORD Cookie() const { return cookie_; }
    void SetCookie(platform::DWORD cookie) { cookie_ = cookie; }
    // Set after advising and cleared after unadvising, so Owner() can be null while an event is
    // being delivered.
    void SetOwner(Commands* commands) { commands_ = commands; }

private:
    Commands* commands_;  // not counted: Commands owns the sink
    platform::DWORD cookie_ = 0;
};

// The application's events; every handler answers S_OK.
class ApplicationEvents : public EventSink<host::IApplicationEvents> {
public:
    using EventSink::EventSink;

    platform::HRESULT BeforeBuildStart() override { return platform::S_OK; }
    platform::HRESULT BuildFinish(std::int32_t, std::int32_t) override { return platform::S_OK; }
    platform::HRESULT BeforeApplicationShutDown() override { return platform::S_OK; }
    platform::HRESULT DocumentOpen(platform::IDispatch*) override { return platform::S_OK; }
    platform::HRESULT BeforeDocumentClose(platform::IDispatch*) override { return platform::S_OK; }
    platform::HRESULT DocumentSave(platform::IDispatch* document) override {
        return OnDocumentSave(Owner(), document);
    }
    platform::HRESULT NewDocument(platform::IDispatch*) override { return platform::S_OK; }
    platform::HRESULT WindowActivate(platform::IDispatch*) override { return platform::S_OK; }
    platform::HRESULT WindowDeactivate(platform::IDispatch*) override { return platform::S_OK; }
    // Opening and creating a workspace take the same path, as either one puts another workspace in
    // place; closing one triggers nothing.
    platform::HRESULT WorkspaceOpen() override { return OnWorkspaceChanged(Owner()); }
    platform::HRESULT WorkspaceClose() override { return platform::S_OK; }
    platform::HRESULT NewWorkspace() override { return OnWorkspaceChanged(Owner()); }
};

// The debugger's events.
class DebuggerEvents : public EventSink<host::IDebuggerEvents> {
public:
    using EventSink::EventSink;

    platform::HRESULT BreakpointHit(platform::IDispatch*) override { return platform::S_OK; }
};

}  // namespace qm::addin
