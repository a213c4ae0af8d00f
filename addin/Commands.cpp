/*
 * Implements the object behind the IDE's commands. Its constructor brings up the crash handler,
 * settings and log, and its destructor takes them down in a fixed order. In between,
 * AttachApplication connects the event sinks to the IDE and DetachEvents disconnects them with the
 * cookies the sinks have kept. A command arrives as a DISPID in Invoke, which picks the method
 * from a table; the methods hand the work to free functions, passing this object or the parts they
 * need.
 */
#include "addin/Commands.h"

#include <mutex>

#include "addin/EmbeddedTypeLib.h"
#include "addin/options/OptionsCommand.h"
#include "addin/stlview/ContainerViewerCommand.h"
#include "addin/tabify/ConvertAllFiles.h"
#include "addin/view/ViewCommand.h"
#include "options/log/LogLocation.h"

namespace qm::addin {

using namespace platform;

namespace {

// The connection point of `iid` on `object`, or null.
ComPtr<IConnectionPoint> FindPoint(IUnknown* object, REFIID iid) {
    ComPtr<IConnectionPoint> point;
    if (object == nullptr) {
        return point;
    }
    ComPtr<IUnknown> holder(object);
    if (auto container = holder.As<IConnectionPointContainer>()) {
        container->FindConnectionPoint(iid, point.Put());
    }
    return point;
}

// A source without the connection point is not reported as an error: the sink just gets cookie 0.
template <typename Sink>
void Advise(IUnknown* source, REFIID iid, const ComPtr<Sink>& sink) {
    DWORD cookie = 0;
    if (auto point = FindPoint(source, iid)) {
        point->Advise(static_cast<IUnknown*>(static_cast<IDispatch*>(sink.Get())), &cookie);
    }
    sink->SetCookie(cookie);
}

// The source must offer the same connection point that Advise used, because a cookie means
// something only to the point that issued it.
template <typename Sink>
void Unadvise(IUnknown* source, REFIID iid, const ComPtr<Sink>& sink) {
    if (auto point = FindPoint(source, iid)) {
        point->Unadvise(sink->Cookie());
    }
}

}  // namespace

Commands::Commands() : settings_(HKEY_CURRENT_USER, options::kSettingsKeyPath) {
    // Installed before the settings are read, so that a crash during the load is covered too. The
    // handler gets its logger at the end, when it is known whether there is one.
    crashHandler_.Install();
    // Nothing may throw out of the add-in object: an unreadable registry or a
    // first run that cannot write leaves the defaults in memory.
    const Status loaded = settings_.Load();
    if (settings_.GetInt(options::Keys::kActiveLog) == 1) {
        logger_ = options::CreateDefaultLogger();
    }
    // The load's failure has to wait until here, because whether a log is open is itself a
    // setting. With logging off it goes unreported.
    if (!loaded.ok() && logger_) {
        logger_->Log(options::Logger::kError, "settings: " + loaded.Message() + "\n");
    }
    // A value edited by hand that does not read as its type is read as its
    // default: said once, at connection, rather than at each use.
    for (const options::SettingKey* key : options::Keys::kAll) {
        if (key->Type() != options::SettingType::kText) {
            // Called for its side effect: a value that does not read as its type leaves a warning,
            // which TakeReadWarnings collects after the loop.
            settings_.GetInt(*key);
        }
    }
    for (const std::string& unreadable : settings_.TakeReadWarnings()) {
        if (logger_) {
            logger_->Log(options::Logger::kWarning, "settings: " + unreadable + "\n");
        }
    }
    crashHandler_.SetLogger(logger_.get());
}

// Does not disconnect the event sinks, which have this object as their owner. DetachEvents must
// come first, as in DSAddIn::OnDisconnection.
Commands::~Commands() {
    // The View threads and the parse end before anything they use goes.
    view_.Shutdown();
    application_.Reset();
    // What the session changed, saved while the log still takes the failure
    // (the store's own destructor could only drop it).
    if (Status saved = settings_.TrySave(); !saved.ok() && logger_) {
        logger_->Log(options::Logger::kError, "settings: " + saved.Message() + "\n");
    }
    // The crash handler must never write through a logger that is gone.
    crashHandler_.SetLogger(nullptr);
    logger_.reset();
    crashHandler_.Uninstall();
    documents_.Reset();
}

// Closing takes the logger away from the crash handler before destroying it, so the handler has no
// moment with a dangling pointer. Asking for the state already in force changes nothing, and
// values other than 0 and 1 leave the log as it is.
void Commands::SwitchLogging(int logging) {
    if (logging == 1 && !logger_) {
        logger_ = options::CreateDefaultLogger();
    } else if (logging == 0 && logger_) {
        crashHandler_.SetLogger(nullptr);
        logger_.reset();
    }
    crashHandler_.SetLogger(logger_.get());
}

// The application must not be null, since its Debugger method is called unchecked;
// DSAddIn::OnConnection returns early without one.
void Commands::AttachApplication(ComPtr<host::IApplication> application) {
    std::lock_guard lock(lock_);
    application_ = std::move(application);
    parseReport_ = application_.As<host::IParseReport>();
    // The sink is advised without an owner and gets it only afterwards, so an event that arrives
    // while Advise is running does not find this object half attached.
    applicationSink_ = ComObject<host::IApplicationEvents>::Make<ApplicationEvents>(nullptr);
    Advise(application_.Get(), host::IApplicationEvents::kIid, applicationSink_);
    applicationSink_->SetOwner(this);
    ComPtr<IDispatch> debugger;
    application_->Debugger(debugger.Put());
    if (debugger) {
        debuggerSink_ = ComObject<host::IDebuggerEvents>::Make<DebuggerEvents>(nullptr);
        Advise(debugger.Get(), host::IDebuggerEvents::kIid, debuggerSink_);
        debuggerSink_->SetOwner(this);
    }
}

// A second call finds the sinks released and does nothing. Each owner is cleared as well as
// unadvised, because the IDE could still hold a reference to a sink that must no longer reach this
// object.
void Commands::DetachEvents() {
    std::lock_guard lock(lock_);
    if (applicationSink_) {
        Unadvise(application_.Get(), host::IApplicationEvents::kIid, applicationSink_);
        applicationSink_->SetOwner(nullptr);
        applicationSink_.Reset();
    }
    if (debuggerSink_) {
        ComPtr<IDispatch> debugger;
        // The debugger was not kept when the sink was attached, so it is asked for again. If none
        // comes back, Unadvise does nothing and the sink is still cut off from its owner.
        if (application_) {
            application_->Debugger(debugger.Put());
        }
        Unadvise(debugger.Get(), host::IDebuggerEvents::kIid, debuggerSink_);
        debuggerSink_->SetOwner(nullptr);
        debuggerSink_.Reset();
    }
}

HRESULT Commands::QuillmarkCommandMethod() {
    return RunViewCommand(*this);
}

HRESULT Commands::ReparseWorkspace() {
    return RunReparseCommand(*this);
}

HRESULT Commands::OptionsForParsing() {
    return RunOptionsCommand(*this);
}

HRESULT Commands::TabifyAllInProject() {
    return ConvertAllFiles(*this, u"SelectionTabify");
}

HRESULT Commands::UnTabifyAllInProject() {
    return ConvertAllFiles(*this, u"SelectionUntabify");
}

HRESULT Commands::STLDebugerView() {
    return ShowContainerViewer(application_.Get(), settings_);
}

// Every id is filled in even when a name fails, and one failure decides the result. For
// "ReparseWorkspace" followed by "x", the first id is the method's, the second is DISPID_UNKNOWN
// and the call returns DISP_E_UNKNOWNNAME.
HRESULT Commands::GetIDsOfNames(const char16_t* const* names, std::uint32_t count, DISPID* ids) {
    if (names == nullptr || ids == nullptr) {
        return E_POINTER;
    }
    const TypeLibInterface* commands = ModuleTypeLib().FindInterface("ICommands");
    HRESULT result = S_OK;
    for (std::uint32_t i = 0; i < count; ++i) {
        const TypeLibMethod* method =
            commands != nullptr && names[i] != nullptr ? commands->FindMethod(names[i]) : nullptr;
        ids[i] = method != nullptr ? method->id : DISPID_UNKNOWN;
        // Only the member name itself is looked up; further names would be arguments.
        if (method == nullptr || i > 0) {
            result = DISP_E_UNKNOWNNAME;
        }
    }
    return result;
}

HRESULT Commands::Invoke(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result) {
    if ((flags & DISPATCH_METHOD) == 0) {
        return DISP_E_MEMBERNOTFOUND;
    }
    if (params != nullptr && params->count != 0) {
        return DISP_E_BADPARAMCOUNT;
    }
    using Method = HRESULT (Commands::*)();
    // Indexed by DISPID minus 1, so the order must match the ids in the type library: 2 runs
    // ReparseWorkspace, while 0 and 7 are refused below.
    static constexpr Method kMethods[] = {
        &Commands::QuillmarkCommandMethod, &Commands::ReparseWorkspace,
        &Commands::OptionsForParsing,      &Commands::TabifyAllInProject,
        &Commands::UnTabifyAllInProject,   &Commands::STLDebugerView,
    };
    if (id < 1 || id > static_cast<DISPID>(std::size(kMethods))) {
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT hr = (this->*kMethods[id - 1])();
    // The commands yield no value, so the caller's variant is emptied whether the command
    // succeeded or not.
    if (result != nullptr) {
        VariantClear(result);
    }
    return hr;
}

}  // namespace qm::addin
