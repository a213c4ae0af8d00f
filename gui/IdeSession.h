#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/standin/addins/AddInLoader.h"
#include "host/standin/debugger/GdbMiDebugger.h"
#include "host/standin/ide/Application.h"
#include "platform/com/ComPtr.h"

namespace qm::gui {

// The stand-in IDE behind the desktop windows: the application object, the
// add-ins loaded from the registry as the IDE loads them, and a debugger
// over gdb once a program is started. Lives on the GUI thread.
class IdeSession {
public:
    IdeSession();
    ~IdeSession();
    IdeSession(const IdeSession&) = delete;
    IdeSession& operator=(const IdeSession&) = delete;

    host::standin::Application& App() { return *app_; }
    // Every enabled add-in; the messages of those that could not be loaded.
    std::vector<std::string> LoadAddIns();
    const host::standin::AddInLoader& AddIns() const { return *loader_; }
    // A command by name, as the IDE runs a toolbar button's command.
    platform::HRESULT Execute(const std::string& command);

    // Starts gdb on `program` (false with `error`); the add-in's debugger
    // from then on.
    bool StartDebugging(const std::string& program, std::string& error);
    // The same with the program's arguments (as a shell would split them).
    bool StartDebugging(const std::string& program, const std::string& arguments,
                        std::string& error);
    bool InsertBreakpoint(const std::string& file, int line);
    // At a function, FILE:LINE or any location gdb reads.
    bool InsertBreakpoint(const std::string& location);
    // The source line the stopped program is at; none when gdb names none.
    struct SourceLine {
        std::string file;
        int line = 0;
    };
    std::optional<SourceLine> StoppedAt();
    // Runs or continues to the next stop; false when the program ended.
    bool Run();
    bool Continue();
    bool Debugging() const { return debugger_ != nullptr; }

private:
    platform::ComPtr<host::standin::Application> app_;
    std::unique_ptr<host::standin::AddInLoader> loader_;
    std::shared_ptr<host::standin::GdbMiDebugger> debugger_;
};

}  // namespace qm::gui
