#pragma once

#include <wx/app.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/IdeSession.h"
#include "gui/MainWindow.h"
#include "platform/wx/WxBackend.h"

namespace qm::gui {

// The desktop IDE's start and end: the wx backend installed before any
// window, the add-ins loaded as the IDE loads them, the main window on the
// workspace, and at the end the add-ins unloaded before the model's windows
// lose their backend.
// What a start opens: a workspace (none: an empty IDE), and a program
// started under the debugger, run to a breakpoint when one is given.
struct GuiStart {
    std::string workspace;
    std::string program;
    std::string arguments;
    std::string breakAt;
    std::vector<std::string> files;  // opened in editors
};

class GuiApp : public wxApp {
public:
    explicit GuiApp(std::string workspace) : start_{std::move(workspace), {}, {}, {}, {}} {}
    explicit GuiApp(GuiStart start) : start_(std::move(start)) {}

    bool OnInit() override;
    int OnExit() override;
    MainWindow* Main() const { return main_; }
    IdeSession* Session() const { return session_.get(); }

    // The same start for tests, which run their own loops.
    bool Start();
    void Stop();

private:
    GuiStart start_;
    std::shared_ptr<platform::wx::WxBackend> backend_;
    std::unique_ptr<IdeSession> session_;
    MainWindow* main_ = nullptr;
};

}  // namespace qm::gui
