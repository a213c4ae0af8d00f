/*
 * Keeps one wx widget in step with one model control, in both directions. Downwards, Sync compares
 * the model's state with the widget, or with what was last applied, and changes only what differs.
 * Upwards, the handlers bound here turn help requests, right clicks and focus changes into calls
 * on the model. updating_ lies between the two: it is set for the length of a Sync, so the focus
 * handler ignores what the Sync itself causes. MakeControlPeer chooses the peer for a model
 * window.
 */
#include "platform/wx/ControlPeer.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/win/Button.h"
#include "platform/win/ComboBox.h"
#include "platform/win/Dialog.h"
#include "platform/win/Edit.h"
#include "platform/win/Geometry.h"
#include "platform/win/ListBox.h"
#include "platform/win/ListView.h"
#include "platform/win/ProgressBar.h"
#include "platform/win/Static.h"
#include "platform/win/Styles.h"
#include "platform/win/TreeView.h"
#include "platform/win/UpDown.h"
#include "platform/win/UserInput.h"
#include "platform/wx/ContainerPeer.h"
#include "platform/wx/WxBackend.h"
#include "platform/wx/WxFont.h"
#include "platform/wx/peers/ButtonPeer.h"
#include "platform/wx/peers/ComboPeer.h"
#include "platform/wx/peers/EditPeer.h"
#include "platform/wx/peers/ListBoxPeer.h"
#include "platform/wx/peers/ListViewPeer.h"
#include "platform/wx/peers/PanelPeer.h"
#include "platform/wx/peers/ProgressPeer.h"
#include "platform/wx/peers/StaticPeer.h"
#include "platform/wx/peers/TreePeer.h"
#include "platform/wx/peers/UpDownPeer.h"

namespace qm::platform::wx {

void ControlPeer::Sync() {
    auto model = model_.Lock();
    if (!model || widget_ == nullptr) {
        return;
    }
    updating_ = true;
    const RECT& rect = model->State().rect;
    // placed_ starts as a rectangle of -1s, and Replace sets it back to that, so the next Sync
    // sizes the widget even if the model has not moved. The comparison is in model pixels, before
    // scaling and Place.
    if (rect != placed_) {
        placed_ = rect;
        widget_->SetSize(Place(owner_.GetScale().ToWx(rect)));
    }
    const bool enabled = (model->State().style & WS_DISABLED) == 0;
    // IsThisEnabled reads the widget's own flag. IsEnabled is also false under a disabled parent,
    // and would have the widget enabled again on each Sync.
    if (widget_->IsThisEnabled() != enabled) {
        widget_->Enable(enabled);
    }
    if (widget_->IsShown() != model->Visible()) {
        widget_->Show(model->Visible());
    }
    SyncFont(*model);
    SyncContent(*model);
    updating_ = false;
}

void ControlPeer::SyncFont(Window& model) {
    const HFONT font = model.State().font;
    if (font == font_) {
        return;
    }
    font_ = font;
    // A control in its dialog's font keeps the desktop's dialog font; one
    // the program gave a font of its own (a stored font) draws that.
    auto parent = model.Parent().Lock();
    const HFONT dialogFont = parent ? parent->State().font : HFONT();
    // Two handles may hold equal fonts, so the contents are compared. A control without a font has
    // none of its own; one with a font in a dialog without any does.
    const bool own = font && !(dialogFont && SameFont(*font, *dialogFont));
    if (own) {
        widget_->SetFont(ToWxFont(*font));
        ownFont_ = true;
    } else if (ownFont_) {
        widget_->SetFont(widget_->GetParent()->GetFont());
        ownFont_ = false;
    }
}

void ControlPeer::Forward(const std::function<void()>& action) {
    action();
    if (auto* backend = WxBackend::Current()) {
        backend->SyncAll();
    }
}

void ControlPeer::ForwardFromSync(const std::function<void()>& action) {
    action();
    if (widget_ != nullptr) {
        // During a SyncAll a nested one returns at once, so the call is queued for the event loop.
        // The lambda captures nothing and so does not need this peer to exist when it runs.
        widget_->CallAfter([] {
            if (auto* backend = WxBackend::Current()) {
                backend->SyncAll();
            }
        });
    }
}

void ControlPeer::BindHelp() {
    widget_->Bind(wxEVT_HELP, [this](wxHelpEvent&) {
        Forward([this] {
            if (auto model = model_.Lock()) {
                UserHelp(model->Parent(), model->Id());
            }
        });
    });
    widget_->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
        // The pointer's place, or the control's middle for the menu key.
        wxPoint at = event.GetPosition();
        if (at == wxDefaultPosition) {
            at = widget_->ClientToScreen(
                wxPoint(widget_->GetSize().x / 2, widget_->GetSize().y / 2));
        }
        const POINT point = owner_.ToModel(at);
        Forward([this, point] {
            if (auto model = model_.Lock()) {
                UserRightClick(model->Parent(), point);
            }
        });
    });
}

void ControlPeer::BindFocus() {
    if (widget_ == nullptr) {
        return;
    }
    widget_->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        // UserFocused also records the control as the focus already shown, so the next SyncAll
        // does not set it on the widget again.
        if (auto* backend = WxBackend::Current(); backend && !updating_ && model_.IsWindow()) {
            backend->UserFocused(model_);
        }
    });
}

namespace {

template <typename T>
T* As(Window& model) {
    return dynamic_cast<T*>(&model);
}

// The first type that matches wins, so a class derived from one tested earlier gets that one's
// peer. Windows that match no type are told apart by class name.
std::unique_ptr<ControlPeer> PeerOfKind(ContainerPeer& owner, wxWindow* parent, Window& model) {
    if (auto* button = As<Button>(model)) {
        return MakeButtonPeer(owner, parent, *button);
    }
    if (auto* label = As<Static>(model)) {
        return MakeStaticPeer(owner, parent, model, label->IsPicture() ? label->BitmapId() : 0);
    }
    if (auto* edit = As<Edit>(model)) {
        return MakeEditPeer(owner, parent, *edit);
    }
    if (auto* combo = As<ComboBox>(model)) {
        return MakeComboPeer(owner, parent, *combo);
    }
    if (auto* box = As<ListBox>(model)) {
        return MakeListBoxPeer(owner, parent, *box);
    }
    if (auto* view = As<ListView>(model)) {
        return MakeListViewPeer(owner, parent, *view);
    }
    if (auto* tree = As<TreeView>(model)) {
        return MakeTreePeer(owner, parent, *tree);
    }
    if (auto* bar = As<ProgressBar>(model)) {
        return MakeProgressPeer(owner, parent, *bar);
    }
    if (auto* spin = As<UpDown>(model)) {
        return MakeUpDownPeer(owner, parent, *spin);
    }
    if (model.ClassName() == DialogWindow::kClassName) {
        return MakePanelPeer(owner, parent, model);
    }
    const std::string& text = model.Text();
    // The number after the # becomes the picture's id: "#102" gives 102. A lone "#" is too short
    // and gets no peer.
    if (model.ClassName() == Static::kClassName && text.size() > 1 && text[0] == '#') {
        return MakeStaticPeer(owner, parent, model, std::atoi(text.c_str() + 1));
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<ControlPeer> MakeControlPeer(ContainerPeer& owner, wxWindow* parent,
                                             Window& model) {
    std::unique_ptr<ControlPeer> peer = PeerOfKind(owner, parent, model);
    if (peer) {
        peer->BindFocus();
    }
    return peer;
}

}  // namespace qm::platform::wx
