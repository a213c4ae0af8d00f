#include "gui/IdeSession.h"

#include "platform/text/Encoding.h"

namespace qm::gui {

using namespace platform;

IdeSession::IdeSession()
    : app_(ComObject<host::IApplication>::Make<host::standin::Application>()),
      loader_(std::make_unique<host::standin::AddInLoader>(*app_)) {
    app_->KeepToolbarsInSettings();
}

IdeSession::~IdeSession() {
    loader_.reset();  // the add-ins let go of the IDE first
    app_->SetDebugger(nullptr);
    debugger_.reset();
}

std::vector<std::string> IdeSession::LoadAddIns() {
    return loader_->LoadEnabled();
}

HRESULT IdeSession::Execute(const std::string& command) {
    return app_->ExecuteCommand(NarrowToUtf16(command));
}

bool IdeSession::StartDebugging(const std::string& program, std::string& error) {
    auto debugger = std::make_shared<host::standin::GdbMiDebugger>();
    if (!debugger->IsStarted()) {
        error = debugger->StartError();
        return false;
    }
    if (!debugger->LoadProgram(program)) {
        error = program + ": gdb cannot load it";
        return false;
    }
    debugger_ = debugger;
    app_->SetDebugger(debugger_);
    return true;
}

bool IdeSession::InsertBreakpoint(const std::string& file, int line) {
    return debugger_ && debugger_->InsertBreakpoint(file + ":" + std::to_string(line));
}

bool IdeSession::Run() {
    return debugger_ && debugger_->Run();
}

bool IdeSession::Continue() {
    return debugger_ && debugger_->Continue();
}

}  // namespace qm::gui
