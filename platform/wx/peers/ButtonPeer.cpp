#include "platform/wx/peers/ButtonPeer.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>

#include <algorithm>

#include "platform/win/Button.h"
#include "platform/win/Styles.h"
#include "platform/wx/peers/PeerText.h"

namespace qm::platform::wx {

namespace {

// Push button, check box, radio button or group box.
class ButtonPeer : public ControlPeer {
public:
    ButtonPeer(ContainerPeer& owner, wxWindow* parent, Button& model)
        : ControlPeer(owner, model.Handle()) {
        const wxString text = Wx(model.Text());
        switch (model.Kind()) {
            case BS_AUTOCHECKBOX:
                check_ = new wxCheckBox(parent, wxID_ANY, text);
                widget_ = check_;
                check_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { Click(); });
                break;
            case BS_AUTORADIOBUTTON:
                MakeRadio(parent, model, text);
                break;
            case BS_GROUPBOX:
                widget_ = new wxStaticBox(parent, wxID_ANY, text);
                break;
            default: {
                // The standard ids let Enter and Escape find OK and Cancel.
                const int id = model.Id() == IDOK
                                   ? wxID_OK
                                   : (model.Id() == IDCANCEL ? wxID_CANCEL : wxID_ANY);
                auto* button = new wxButton(parent, id, text);
                if (model.Kind() == BS_DEFPUSHBUTTON) {
                    button->SetDefault();
                }
                button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Click(); });
                widget_ = button;
            }
        }
        BindHelp();
    }

private:
    // GTK keeps one radio button of a group checked and cannot uncheck one
    // (wx ignores SetValue(false)); the model's groups may have none
    // checked. So each model group is a GTK group with a hidden first
    // button, checked when the model's are all clear.
    void MakeRadio(wxWindow* parent, Button& model, const wxString& text) {
        const wxWindowList& siblings = parent->GetChildren();
        auto* previous = siblings.IsEmpty()
                             ? nullptr
                             : dynamic_cast<wxRadioButton*>(siblings.GetLast()->GetData());
        if ((model.State().style & WS_GROUP) != 0 || previous == nullptr) {
            cleared_ = new wxRadioButton(parent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                                         wxRB_GROUP);
            cleared_->Hide();
        } else {
            // wx joins a radio button to the group of the one made before it.
            for (auto node = siblings.GetLast(); node != nullptr; node = node->GetPrevious()) {
                auto* radio = dynamic_cast<wxRadioButton*>(node->GetData());
                if (radio == nullptr) {
                    break;
                }
                if (radio->HasFlag(wxRB_GROUP)) {
                    cleared_ = radio;
                    break;
                }
            }
        }
        radio_ = new wxRadioButton(parent, wxID_ANY, text);
        widget_ = radio_;
        radio_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { Click(); });
    }
    void Click() {
        if (!updating_) {
            Forward([this] {
                if (auto target = model_.Lock()) {
                    dynamic_cast<Button&>(*target).UserClick();
                }
            });
        }
    }
    void SyncContent(Window& model) override {
        const int check = dynamic_cast<Button&>(model).GetCheck();
        if (check_ != nullptr && check_->GetValue() != (check == BST_CHECKED)) {
            check_->SetValue(check == BST_CHECKED);
        }
        if (radio_ != nullptr && radio_->GetValue() != (check == BST_CHECKED)) {
            if (check == BST_CHECKED) {
                radio_->SetValue(true);
            } else if (cleared_ != nullptr) {
                cleared_->SetValue(
                    true);  // another of the group takes it next if the model says so
            }
        }
        if (widget_->GetLabel() != Wx(model.Text())) {
            widget_->SetLabel(Wx(model.Text()));
            Replace();
        }
    }
    // A check box's or radio button's label keeps the dialog's font: where
    // the desktop's indicator makes it wider than its template place, the
    // widget grows to the right as far as the dialog has room.
    wxRect Place(const wxRect& rect) const override {
        if (check_ == nullptr && radio_ == nullptr) {
            return rect;
        }
        wxRect placed = rect;
        const int room = widget_->GetParent()->GetClientSize().x - rect.x;
        placed.width = std::max(rect.width, std::min(widget_->GetBestSize().x, room));
        return placed;
    }

    wxCheckBox* check_ = nullptr;
    wxRadioButton* radio_ = nullptr;
    wxRadioButton* cleared_ = nullptr;  // the hidden first button of the group
};

}  // namespace

std::unique_ptr<ControlPeer> MakeButtonPeer(ContainerPeer& owner, wxWindow* parent, Button& model) {
    return std::make_unique<ButtonPeer>(owner, parent, model);
}

}  // namespace qm::platform::wx
