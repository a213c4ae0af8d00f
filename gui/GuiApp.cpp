/*
 * Brings the desktop IDE up and takes it down in a fixed order. The backend is installed before
 * the session and the window exist, and what start_ asks for is opened last; a failure there is
 * printed and the window stays up. Stop goes backwards: window, session, backend.
 */
#include "gui/GuiApp.h"

#include <wx/image.h>

#include <iostream>

#include "res/embed/Resources.h"

namespace qm::gui {

bool GuiApp::OnInit() {
    return Start();
}

bool GuiApp::Start() {
    // A PNG handler that is already there means an earlier Start in this process added the
    // handlers, so they are not added twice.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxInitAllImageHandlers();
    }
    res::Install();
    backend_ = platform::wx::WxBackend::Install();
    session_ = std::make_unique<IdeSession>();
    for (const std::string& message : session_->LoadAddIns()) {
        std::cerr << "quillmark gui: " << message << "\n";
    }
    if (session_->AddIns().AddIns().empty()) {
        std::cerr << "quillmark gui: no add-in is switched on; run quillmark register first\n";
    }
    main_ = new MainWindow(*session_);
    main_->Show();
    session_->App().Show();
    if (!start_.workspace.empty() && !main_->OpenWorkspace(start_.workspace)) {
        std::cerr << "quillmark gui: " << main_->StatusText() << "\n";
    }
    for (const std::string& file : start_.files) {
        main_->OpenDocument(file);
    }
    if (!start_.program.empty()) {
        // As Debug > Start Program..., then F9 at the location and F5.
        const bool started = main_->StartDebugging(start_.program, start_.arguments) &&
                             (start_.breakAt.empty() || main_->BreakAt(start_.breakAt));
        if (!started) {
            std::cerr << "quillmark gui: " << main_->StatusText() << "\n";
        } else if (!start_.breakAt.empty() && !main_->RunOrContinue()) {
            std::cerr << "quillmark gui: " << start_.program << " ended before " << start_.breakAt
                      << "\n";
        }
    }
    // The skipped event goes on to the frame's own close handling, which deletes it. Without the
    // reset here Stop would call Destroy on a window already gone.
    main_->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        event.Skip();
        main_ = nullptr;
    });
    return true;
}

void GuiApp::Stop() {
    if (main_ != nullptr) {
        main_->Destroy();
        main_ = nullptr;
    }
    // Destroy only queues the frame; this deletes it now, while the session it refers to still
    // exists.
    DeletePendingObjects();
    session_.reset();
    if (backend_) {
        backend_->Uninstall();
        backend_.reset();
    }
}

int GuiApp::OnExit() {
    Stop();
    return wxApp::OnExit();
}

}  // namespace qm::gui
