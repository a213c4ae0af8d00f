/*
 * Keeps a wx window in step with a model window, which decides what is shown. Sync carries the
 * model's state to the tabs and to one peer per supported child, while user input goes the other
 * way: it becomes a call on the model, and SyncAll then shows what the model made of it. The Scale
 * functions and the two point conversions translate between model units and wx pixels.
 */
#include "platform/wx/ContainerPeer.h"

#include <wx/panel.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>

#include "platform/win/Dialog.h"
#include "platform/win/Geometry.h"
#include "platform/win/PropertySheet.h"
#include "platform/win/UserInput.h"
#include "platform/wx/DrawnControls.h"
#include "platform/wx/WxBackend.h"

namespace qm::platform::wx {

wxRect Scale::ToWx(const RECT& r) const {
    // Edges are rounded, not widths, so neighbours still meet. At scale 1.5 the spans 1 to 2 and 2
    // to 3 become 2 to 3 and 3 to 5; rounding each width to 2 would make them overlap.
    const int left = static_cast<int>(std::lround(r.left * x));
    const int top = static_cast<int>(std::lround(r.top * y));
    return wxRect(left, top, static_cast<int>(std::lround(r.right * x)) - left,
                  static_cast<int>(std::lround(r.bottom * y)) - top);
}

wxSize Scale::ToWx(SIZE s) const {
    return wxSize(static_cast<int>(std::lround(s.cx * x)), static_cast<int>(std::lround(s.cy * y)));
}

SIZE Scale::ToModel(wxSize s) const {
    // Rounding makes the way back inexact: at scale 0.5 a size of 3 becomes 2 pixels, which reads
    // back as 4.
    return SIZE{static_cast<std::int32_t>(std::lround(s.x / x)),
                static_cast<std::int32_t>(std::lround(s.y / y))};
}

Scale ScaleFor(wxWindow& window) {
    // wx's dialog base units for the window's font against the model's.
    const wxSize base = window.ConvertDialogToPixels(wxSize(4, 8));
    // 4 by 8 dialog units are one base unit of the font, so this is the ratio of the two fonts.
    // The floor of 0.5 also keeps the divisions in ToModel away from zero.
    return Scale{std::max(0.5, base.x / static_cast<double>(kDialogBaseX)),
                 std::max(0.5, base.y / static_cast<double>(kDialogBaseY))};
}

wxWindow* ContainerPeer::WidgetOf(const HWND& model) const {
    if (model == model_) {
        return window_;
    }
    for (const auto& control : controls_) {
        if (wxWindow* widget = control->WidgetOf(model)) {
            return widget;
        }
    }
    return nullptr;
}

ContainerPeer::ContainerPeer(HWND model, wxWindow* window, Scale scale)
    : model_(std::move(model)), window_(window), scale_(scale) {
    // The handler captures this, so the peer must exist as long as the window can deliver the
    // event. An event from the keyboard has no position, and the mouse's place is used instead.
    window_->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
        const wxPoint at =
            event.GetPosition() == wxDefaultPosition ? wxGetMousePosition() : event.GetPosition();
        UserRightClick(model_, ToModel(at));
        if (auto* backend = WxBackend::Current()) {
            backend->SyncAll();
        }
    });
}

wxPoint ContainerPeer::ToDesktop(POINT model) const {
    POINT origin{0, 0};
    ClientToScreen(model_, origin);
    const wxPoint shown = window_->ClientToScreen(wxPoint(0, 0));
    // Measures from the client origins of both sides. With the model's at 100, the widget's at 400
    // and scale 1.5, model x 120 becomes 400 + 20 * 1.5 = 430; ToModel turns 430 back into 120.
    return wxPoint(shown.x + static_cast<int>(std::lround((model.x - origin.x) * scale_.x)),
                   shown.y + static_cast<int>(std::lround((model.y - origin.y) * scale_.y)));
}

POINT ContainerPeer::ToModel(wxPoint desktop) const {
    POINT origin{0, 0};
    ClientToScreen(model_, origin);
    const wxPoint shown = window_->ClientToScreen(wxPoint(0, 0));
    return POINT{
        origin.x + static_cast<std::int32_t>(std::lround((desktop.x - shown.x) / scale_.x)),
        origin.y + static_cast<std::int32_t>(std::lround((desktop.y - shown.y) / scale_.y))};
}

void ContainerPeer::Detach() {
    for (const auto& control : controls_) {
        control->Detach();
    }
    // With an empty handle Sync returns at once, so a late call does nothing.
    model_ = HWND();
}

void ContainerPeer::Sync() {
    auto model = model_.Lock();
    if (!model) {
        return;
    }
    SyncTabs();
    // Controls whose model is gone go; new model children get a widget.
    auto gone = std::remove_if(controls_.begin(), controls_.end(),
                               [](const auto& control) { return !control->Model().IsWindow(); });
    for (auto it = gone; it != controls_.end(); ++it) {
        if (wxWindow* widget = (*it)->Widget()) {
            widget->Hide();
            widget->CallAfter([widget] { widget->Destroy(); });  // maybe inside its own handler
        }
    }
    controls_.erase(gone, controls_.end());
    for (const auto& child : model->Children()) {
        const HWND handle = child->Handle();
        bool known = std::any_of(controls_.begin(), controls_.end(),
                                 [&](const auto& control) { return control->Model() == handle; });
        if (!known) {
            // A child for which no peer is made is not remembered, so it is tried again at each
            // Sync.
            if (auto peer = MakeControlPeer(*this, window_, *child)) {
                controls_.push_back(std::move(peer));
            }
        }
    }
    // Runs after the new peers are added, so they get their first state in the same pass.
    for (const auto& control : controls_) {
        control->Sync();
    }
}

void ContainerPeer::SyncTabs() {
    PropertySheet* sheet = PropertySheet::FromHandle(model_);
    if (sheet == nullptr) {
        return;
    }
    if (tabs_ == nullptr) {
        // The result is not needed: after a refusal SyncAll brings the selection back to the page
        // the sheet still shows.
        tabs_ = new TabStrip(window_, [this](int page) {
            // The sheet decides: the page shown may refuse to be left.
            UserSelectPage(model_, page);
            if (auto* backend = WxBackend::Current()) {
                backend->SyncAll();
            }
        });
    }
    std::vector<wxString> labels;
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
        labels.push_back(wxString::FromUTF8(sheet->GetPage(i)->Caption()));
    }
    tabs_->SetTabs(labels);
    // The tabs stand above the active page, as wide as it.
    if (PropertyPage* page = sheet->GetActivePage(); page && page->Handle()) {
        auto window = page->Handle().Lock();
        const RECT& r = window->State().rect;
        // The left margin serves as the top margin too. A page with left 7, top 30 and right 207
        // gives a strip from (7, 7) to (207, 30) before scaling.
        const wxRect area = scale_.ToWx(RECT{r.left, r.left, r.right, r.top});
        if (tabs_->GetRect() != area) {
            tabs_->SetSize(area);
        }
    }
    // The index refers to the labels just set, so this has to follow SetTabs.
    tabs_->SetSelection(sheet->GetActiveIndex());
}

}  // namespace qm::platform::wx
