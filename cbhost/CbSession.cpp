/*
 * Sets up the add-in host and takes it down again. The resources and the wx backend come first,
 * then the application object, the pane feed and the loader that work on it, and the model's
 * windows are shown last. The destructor unloads the add-ins while the application and backend
 * still exist.
 */
#include "cbhost/CbSession.h"

#include <wx/image.h>
#include <wx/window.h>

#include "platform/win/Geometry.h"
#include "res/embed/Resources.h"

namespace qm::cbhost {

CbSession::CbSession(wxEvtHandler& gui) {
    // The PNG handler stands for the whole set: if it is registered, the image handlers are not
    // initialised again.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxInitAllImageHandlers();
    }
    res::Install();
    backend_ = qm::platform::wx::WxBackend::Install();
    app_ = qm::platform::ComObject<host::IApplication>::Make<CbApplication>();
    feed_ = std::make_shared<PaneFeed>(gui);
    feed_->Attach(app_->Panes());
    loader_ = std::make_unique<host::standin::AddInLoader>(*app_);
    app_->Show();
}

CbSession::~CbSession() {
    UnloadAddIns();
    // Detaching needs the application's panes, so it comes before app_ is reset.
    feed_->Detach(app_->Panes());
    SetDesktop(nullptr);
    app_.Reset();
    if (backend_) {
        backend_->Uninstall();
        backend_.reset();
    }
}

std::vector<std::string> CbSession::LoadAddIns() {
    return loader_->LoadEnabled();
}

void CbSession::UnloadAddIns() {
    loader_->UnloadAll();
}

void CbSession::SetDesktop(wxWindow* frame) {
    if (backend_) {
        // A null frame clears the link by passing an empty handle along with it, as the destructor
        // does.
        backend_->SetDesktop(frame != nullptr ? app_->Frame().main->Handle() : qm::platform::HWND(),
                             frame);
    }
    if (frame != nullptr) {
        MirrorPlacement(*frame);
    }
}

void CbSession::MirrorPlacement(wxWindow& frame) {
    const wxRect rect = frame.GetScreenRect();
    qm::platform::MoveWindow(app_->Frame().main->Handle(), rect.x, rect.y, rect.width, rect.height);
}

qm::platform::HRESULT CbSession::Run(const std::u16string& command, int pointerX, int pointerY) {
    // The pointer is placed before the command runs, since the command may read it straight away.
    qm::platform::SetCursorPos(pointerX, pointerY);
    return app_->ExecuteCommand(command);
}

}  // namespace qm::cbhost
