#pragma once

#include <wx/app.h>

#include <memory>
#include <string>

#include "gui/IdeSession.h"
#include "gui/MainWindow.h"
#include "platform/wx/WxBackend.h"

namespace qm::gui {

// The desktop IDE's start and end: the wx backend installed before any
// window, the add-ins loaded as the IDE loads them, the main window on the
// workspace, and at the end the add-ins unloaded before the model's windows
// lose their backend.
class GuiApp : public wxApp {
public:
    explicit GuiApp(std::string workspace) : workspace_(std::move(workspace)) {}

    bool OnInit() override;
    int OnExit() override;
    MainWindow* Main() const { return main_; }
    IdeSession* Session() const { return session_.get(); }

    // The same start for tests, which run their own loops.
    bool Start();
    void Stop();

private:
    std::string workspace_;
    std::shared_ptr<platform::wx::WxBackend> backend_;
    std::unique_ptr<IdeSession> session_;
    MainWindow* main_ = nullptr;
};

}  // namespace qm::gui
