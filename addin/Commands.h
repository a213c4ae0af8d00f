#pragma once

#include <memory>

#include "addin/EventSinks.h"
#include "addin/ICommands.h"
#include "addin/view/ViewState.h"
#include "host/api/IApplication.h"
#include "host/api/IDocuments.h"
#include "host/api/IParseReport.h"
#include "options/crash/CrashHandler.h"
#include "options/log/Logger.h"
#include "options/settings/SettingsStore.h"
#include "platform/com/ComObject.h"
#include "platform/thread/CriticalSection.h"

namespace qm::addin {

// The add-in's central object and the IDE's way into its commands. It owns
// the settings store, the crash handler and (while logging is on) the
// logger, holds the IDE's application and its two event sinks. Made and
// destroyed on the IDE's thread.
class Commands : public platform::ComObject<ICommands> {
public:
    Commands();
    ~Commands() override;

    // ICommands: DISPIDs 1 to 6 in the order of the command table.
    platform::HRESULT QuillmarkCommandMethod() override;
    platform::HRESULT ReparseWorkspace() override;
    platform::HRESULT OptionsForParsing() override;
    platform::HRESULT TabifyAllInProject() override;
    platform::HRESULT UnTabifyAllInProject() override;
    platform::HRESULT STLDebugerView() override;
    // IDispatch, by the type library's names and DISPIDs.
    platform::HRESULT GetIDsOfNames(const char16_t* const* names, std::uint32_t count,
                                    platform::DISPID* ids) override;
    platform::HRESULT Invoke(platform::DISPID id, platform::WORD flags,
                             platform::DISPPARAMS* params, platform::VARIANT* result) override;

    // Keeps `application` and advises the event sinks: the application's
    // always, the debugger's when the IDE has a debugger.
    void AttachApplication(platform::ComPtr<host::IApplication> application);
    // Unadvises and releases the sinks.
    void DetachEvents();

    const platform::ComPtr<host::IApplication>& Application() const { return application_; }
    // The application's IParseReport, asked for once with the application;
    // null when the IDE does not answer for it.
    const platform::ComPtr<host::IParseReport>& ParseReportTarget() const { return parseReport_; }
    options::SettingsStore& Settings() { return settings_; }
    options::Logger* Log() const { return logger_.get(); }
    // Logging on (1) opens the log file when it is closed, off (0) closes
    // it; the crash handler writes through the log that is open.
    void SwitchLogging(int logging);
    bool HasDebuggerSink() const { return static_cast<bool>(debuggerSink_); }
    // The database, the parse and the View threads, shared with those threads.
    ViewState& View() { return view_; }
    // The IDE's documents, obtained on first need and kept.
    platform::ComPtr<host::IDocuments>& DocumentsCache() { return documents_; }

private:
    platform::CriticalSection lock_;
    platform::ComPtr<host::IApplication> application_;
    platform::ComPtr<host::IParseReport> parseReport_;
    options::SettingsStore settings_;
    options::CrashHandler crashHandler_;
    std::unique_ptr<options::Logger> logger_;
    platform::ComPtr<host::IDocuments> documents_;
    platform::ComPtr<ApplicationEvents> applicationSink_;
    platform::ComPtr<DebuggerEvents> debuggerSink_;
    // Last: it goes first, so no View thread outlives what it uses.
    ViewState view_;
};

}  // namespace qm::addin
