/*
 * Holds the application object, the add-in loader and a gdb debugger once there is one, and passes
 * the window's requests on to them. The debugger calls answer false or nothing until
 * StartDebugging has succeeded. A start that fails part way leaves debugger_ and the application
 * as they were, since both are changed after the last step that can fail.
 */
#include "gui/IdeSession.h"

#include <algorithm>
#include <cstdlib>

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
    return StartDebugging(program, "", error);
}

bool IdeSession::StartDebugging(const std::string& program, const std::string& arguments,
                                std::string& error) {
    auto started = host::standin::GdbMiDebugger::Start();
    if (!started) {
        error = started.status().Message();
        return false;
    }
    std::shared_ptr<host::standin::GdbMiDebugger> debugger = *started;
    if (!debugger->LoadProgram(program)) {
        error = program + ": gdb cannot load it";
        return false;
    }
    // Without arguments nothing is sent to gdb.
    if (!arguments.empty() && !debugger->Command("-exec-arguments " + arguments)) {
        error = "gdb refused the arguments " + arguments;
        return false;
    }
    debugger_ = debugger;
    app_->SetDebugger(debugger_);
    return true;
}

bool IdeSession::InsertBreakpoint(const std::string& file, int line) {
    return debugger_ && debugger_->InsertBreakpoint(file + ":" + std::to_string(line));
}

bool IdeSession::InsertBreakpoint(const std::string& location) {
    return debugger_ && debugger_->InsertBreakpoint(location);
}

namespace {

// The value of `name="..."` in an MI result (escapes left as they are).
std::string MiField(const std::string& result, const std::string& name) {
    // The opening quote is part of the key, so the value starts right behind it: in line="12" the
    // search is for line=" and the result is 12.
    const std::string key = name + "=\"";
    const auto at = result.find(key);
    if (at == std::string::npos) {
        return {};
    }
    const auto start = at + key.size();
    auto end = start;
    // A backslash takes the next character with it, so an escaped quote does not end the value. A
    // backslash at the very end puts end one past the text, which the min below cuts back.
    while (end < result.size() && result[end] != '"') {
        end += result[end] == '\\' ? 2 : 1;
    }
    return result.substr(start, std::min(end, result.size()) - start);
}

}  // namespace

std::optional<IdeSession::SourceLine> IdeSession::StoppedAt() {
    std::string frame;
    if (!debugger_ || !debugger_->Command("-stack-info-frame", &frame)) {
        return std::nullopt;
    }
    // A missing field reads as empty and atoi makes 0 of it, so a frame without source information
    // is turned away below.
    SourceLine at{MiField(frame, "fullname"), std::atoi(MiField(frame, "line").c_str())};
    if (at.file.empty() || at.line <= 0) {
        return std::nullopt;
    }
    return at;
}

bool IdeSession::Run() {
    return debugger_ && debugger_->Run();
}

bool IdeSession::Continue() {
    return debugger_ && debugger_->Continue();
}

}  // namespace qm::gui
