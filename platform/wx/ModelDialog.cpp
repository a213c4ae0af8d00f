#include "platform/wx/ModelDialog.h"

#include "platform/win/ActiveWindow.h"
#include "platform/win/Geometry.h"
#include "platform/win/HandleParam.h"
#include "platform/win/Styles.h"
#include "platform/win/UserInput.h"
#include "platform/wx/WxBackend.h"

namespace qm::platform::wx {

namespace {

long FrameStyle(DWORD style) {
    long frame = 0;
    // WS_CAPTION consists of two bits, one of them shared with plain borders, so both must be set
    // before the window gets a title bar.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        frame |= wxCAPTION;
    }
    if (style & WS_SYSMENU) {
        frame |= wxSYSTEM_MENU | wxCLOSE_BOX;
    }
    if (style & WS_THICKFRAME) {
        frame |= wxRESIZE_BORDER | wxMAXIMIZE_BOX;
    }
    // A window with none of these styles, such as a splash, gets no border and stays on top.
    return frame == 0 ? (wxBORDER_NONE | wxSTAY_ON_TOP) : frame;
}

}  // namespace

ModelDialog::ModelDialog(wxWindow* parent, Window& model)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(model.Text().c_str()), wxDefaultPosition,
               wxDefaultSize, FrameStyle(model.State().style)) {
    if ((model.State().exStyle & WS_EX_CONTEXTHELP) || (model.State().style & DS_CONTEXTHELP)) {
        SetExtraStyle(GetExtraStyle() | wxDIALOG_EX_CONTEXTHELP);
    }
    peer_ = std::make_unique<ContainerPeer>(model.Handle(), this, ScaleFor(*this));
    Bind(wxEVT_SIZE, &ModelDialog::OnSize, this);
    Bind(wxEVT_MOVE, &ModelDialog::OnMove, this);
    Bind(wxEVT_CHAR_HOOK, &ModelDialog::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (event.CanVeto()) {
            event.Veto();  // the model decides whether it closes
        }
        UserCloseBox(Model());
        if (auto* backend = WxBackend::Current()) {
            backend->SyncAll();
        }
    });
    Sync();
    // The control the dialog manager gave the focus to has it here too.
    if (wxWindow* focused = peer_->WidgetOf(platform::GetFocus());
        focused != nullptr && focused != this) {
        focused->SetFocus();
    }
    // A window the program placed (a stored placement) opens there; one
    // left where it was made opens over its owner, and the model hears
    // where that is.
    const RECT& rect = model.State().rect;
    const std::vector<RECT> screens = GetScreens();
    const POINT origin =
        screens.empty() ? POINT{} : POINT{screens.front().left, screens.front().top};
    const bool placed = rect.left != origin.x || rect.top != origin.y;
    if (!placed && parent != nullptr && (model.State().style & WS_CAPTION) == WS_CAPTION) {
        CentreOnParent();
        const wxPoint at = GetPosition();
        placed_ = POINT{at.x, at.y};
        SetWindowPos(Model(), HWND(), at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        placed_ = POINT{rect.left, rect.top};
        Move(rect.left, rect.top);
    }
}

void ModelDialog::Detach() {
    peer_->Detach();
    // This also replaces a test set by SetEnded, which may hold pointers to model objects that are
    // going away.
    ended_ = [] { return true; };  // a modal run of a window that is gone is over
}

void ModelDialog::Sync() {
    auto model = Model().Lock();
    if (!model) {
        return;
    }
    RECT client;
    platform::GetClientRect(Model(), client);
    const SIZE size{client.Width(), client.Height()};
    if (size != client_) {
        client_ = size;
        sizing_ = true;
        if (model->State().style & WS_THICKFRAME) {
            MINMAXINFO info;
            SendMessage(Model(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
            const RECT inset = NonClientInsets(model->State().style);
            const SIZE least{info.ptMinTrackSize.x - inset.left - inset.right,
                             info.ptMinTrackSize.y - inset.top - inset.bottom};
            if (least.cx > 0 && least.cy > 0) {
                SetMinClientSize(peer_->GetScale().ToWx(least));
            }
        }
        SetClientSize(peer_->GetScale().ToWx(size));
        sizing_ = false;
    }
    // The program moved the window.
    const POINT at{model->State().rect.left, model->State().rect.top};
    if (at != placed_) {
        placed_ = at;
        Move(at.x, at.y);
    }
    if (GetTitle() != wxString::FromUTF8(model->Text().c_str())) {
        SetTitle(wxString::FromUTF8(model->Text().c_str()));
    }
    peer_->Sync();
}

void ModelDialog::OnCharHook(wxKeyEvent& event) {
    // F1 asks for help on the control with the focus: its dialog or page
    // gets WM_HELP for it, as the control's default handling sends.
    const HWND focus = platform::GetFocus();
    auto control = focus.Lock();
    if (event.GetKeyCode() != WXK_F1 || event.HasAnyModifiers() || !control || !control->Parent() ||
        !(GetTopLevelWindow(focus) == Model())) {
        event.Skip();
        return;
    }
    UserHelp(control->Parent(), control->Id());
    if (auto* backend = WxBackend::Current()) {
        backend->SyncAll();
    }
}

void ModelDialog::OnSize(wxSizeEvent& event) {
    event.Skip();
    auto model = Model().Lock();
    if (sizing_ || !model) {
        return;
    }
    // The user dragged the frame: the model gets the new size and lays out.
    const SIZE wanted = peer_->GetScale().ToModel(GetClientSize());
    // An unchanged size, or one that scales down to nothing, is not passed on.
    if (wanted == client_ || wanted.cx <= 0 || wanted.cy <= 0) {
        return;
    }
    const RECT inset = NonClientInsets(model->State().style);
    // Recorded before the model is resized, so a Sync during that call finds the sizes equal and
    // leaves the user's frame alone.
    client_ = wanted;
    SetWindowPos(Model(), HWND(), 0, 0, wanted.cx + inset.left + inset.right,
                 wanted.cy + inset.top + inset.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    peer_->Sync();
}

void ModelDialog::OnMove(wxMoveEvent& event) {
    event.Skip();
    // The user (through the window manager) moved the frame: the model
    // gets its new place, which a stored placement keeps.
    const wxPoint at = GetPosition();
    if (!Model().IsWindow() || POINT{at.x, at.y} == placed_) {
        return;
    }
    placed_ = POINT{at.x, at.y};
    UserMove(Model(), at.x, at.y);
    if (auto* backend = WxBackend::Current()) {
        backend->SyncAll();
    }
}

}  // namespace qm::platform::wx
