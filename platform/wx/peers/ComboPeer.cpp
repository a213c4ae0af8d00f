/*
 * Shows a combo box model through one of two wx widgets, picked once in the constructor by
 * IsDropDownList. Picks and typing go through Forward to the model, while SyncContent carries
 * entries, selection and text the other way. Event handlers do nothing while updating_ is set, so
 * changes made under that flag are not sent back as user input.
 */
#include "platform/wx/peers/ComboPeer.h"

#include <wx/choice.h>
#include <wx/combobox.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win/ComboBox.h"
#include "platform/wx/peers/PeerText.h"

namespace qm::platform::wx {

namespace {

std::vector<std::string> ComboItems(const ComboBox& combo) {
    std::vector<std::string> items;
    for (int i = 0; i < combo.GetCount(); ++i) {
        items.push_back(combo.GetLBText(i));
    }
    return items;
}

// A drop-down list as a choice, an editable drop-down as a combo box.
class ComboPeer : public ControlPeer {
public:
    ComboPeer(ContainerPeer& owner, wxWindow* parent, ComboBox& model)
        : ControlPeer(owner, model.Handle()) {
        if (model.IsDropDownList()) {
            choice_ = new wxChoice(parent, wxID_ANY);
            widget_ = choice_;
            choice_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { Pick(choice_->GetSelection()); });
        } else {
            combo_ = new wxComboBox(parent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0,
                                    nullptr, wxCB_DROPDOWN);
            widget_ = combo_;
            combo_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { Pick(combo_->GetSelection()); });
            // The text is read at the event and captured by value. The model is locked only when
            // the forwarded call runs, and if it is gone the typing is dropped.
            combo_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
                if (updating_) {
                    return;
                }
                const std::string typed = Utf8(combo_->GetValue());
                Forward([this, typed] {
                    if (auto target = model_.Lock()) {
                        dynamic_cast<ComboBox&>(*target).UserType(typed);
                    }
                });
            });
        }
        BindHelp();
    }

private:
    // A combo box's height in a template includes its dropped-down list.
    wxRect Place(const wxRect& rect) const override {
        wxRect placed = rect;
        // A template height of 100 with a best height of 24 gives 24, while a height of 18 stays
        // 18.
        placed.height = std::min(rect.height, widget_->GetBestSize().y);
        return placed;
    }
    void Pick(int index) {
        if (updating_) {
            return;
        }
        Forward([this, index] {
            if (auto target = model_.Lock()) {
                dynamic_cast<ComboBox&>(*target).UserSelect(index);
            }
        });
    }
    void SyncContent(Window& model) override {
        auto& combo = dynamic_cast<ComboBox&>(model);
        std::vector<std::string> items = ComboItems(combo);
        wxItemContainer* list = choice_ != nullptr ? static_cast<wxItemContainer*>(choice_)
                                                   : static_cast<wxItemContainer*>(combo_);
        // Set replaces every entry and drops the selection, so it runs only when the entries
        // differ, and before the selection is compared.
        if (items != items_) {
            items_ = items;
            list->Set(ToArray(items));
        }
        if (choice_ != nullptr) {
            if (choice_->GetSelection() != combo.GetCurSel()) {
                choice_->SetSelection(combo.GetCurSel());
            }
        } else {
            if (combo_->GetSelection() != combo.GetCurSel() && combo.GetCurSel() >= 0) {
                combo_->SetSelection(combo.GetCurSel());
            }
            // Compared after SetSelection, which puts the entry's own text in the field, so the
            // model's text wins. ChangeValue sends no wxEVT_TEXT.
            if (combo_->GetValue() != Wx(combo.Text())) {
                combo_->ChangeValue(Wx(combo.Text()));
            }
        }
    }

    // Exactly one of these two is set, and widget_ points to the same control.
    wxChoice* choice_ = nullptr;
    wxComboBox* combo_ = nullptr;
    std::vector<std::string> items_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeComboPeer(ContainerPeer& owner, wxWindow* parent,
                                           ComboBox& model) {
    return std::make_unique<ComboPeer>(owner, parent, model);
}

}  // namespace qm::platform::wx
