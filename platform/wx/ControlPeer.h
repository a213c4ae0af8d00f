#pragma once

#include <wx/window.h>

#include <functional>
#include <memory>

#include "platform/win/Window.h"

namespace qm::platform::wx {

class ContainerPeer;

// One model control shown as one wx widget. Sync brings the widget up to
// the model (place, size, enabled, shown, then the kind's content); what a
// user does to the widget goes to the model as the User* operations, which
// send the messages the dialogs handle.
class ControlPeer {
public:
    ControlPeer(ContainerPeer& owner, HWND model) : owner_(owner), model_(std::move(model)) {}
    virtual ~ControlPeer() = default;
    ControlPeer(const ControlPeer&) = delete;
    ControlPeer& operator=(const ControlPeer&) = delete;

    const HWND& Model() const { return model_; }
    wxWindow* Widget() const { return widget_; }
    void Sync();
    // The peer of a nested container (a property page) finds its own
    // controls' widgets too.
    virtual wxWindow* WidgetOf(const HWND& model) const {
        return model == model_ ? widget_ : nullptr;
    }
    // Lets go of the model window: from now on the widget does nothing.
    // A window a module made must not be referred to once it is gone, or
    // the module could be unloaded under the reference.
    virtual void Detach() { model_ = HWND(); }
    // The widget taking the keyboard focus gives it to the model control.
    void BindFocus();

protected:
    virtual void SyncContent(Window& model) = 0;
    // Where the widget goes for the model's rectangle (scaled).
    virtual wxRect Place(const wxRect& rect) const { return rect; }
    // Place asks another size now (the widget's content changed).
    void Replace() { placed_ = RECT{-1, -1, -1, -1}; }
    // Runs a user's action on the model, then brings every shown window up
    // to date.
    void Forward(const std::function<void()>& action);
    // A user's change Sync found in the widget (a selection, a dragged
    // column) goes to the model; every window catches up right after this
    // sync, since the dialog may have changed others on the notification.
    void ForwardFromSync(const std::function<void()>& action);
    // Hooks F1 and the right click of the widget to the model's help.
    void BindHelp();

    ContainerPeer& owner_;
    HWND model_;
    wxWindow* widget_ = nullptr;
    bool updating_ = false;  // changes Sync makes are no user input

private:
    void SyncFont(Window& model);

    RECT placed_{-1, -1, -1, -1};
    HFONT font_;  // the model's font last drawn
    bool ownFont_ = false;
};

// The widget for a model control of any kind the dialog layer has; null for
// a window that shows nothing.
std::unique_ptr<ControlPeer> MakeControlPeer(ContainerPeer& owner, wxWindow* parent, Window& model);

}  // namespace qm::platform::wx
