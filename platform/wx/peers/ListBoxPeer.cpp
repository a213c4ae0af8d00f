/*
 * Mirrors a list box model in a wxListBox. A selection event sends the whole set of chosen rows to
 * the model through Forward, and SyncContent brings the model's rows and selection back to the
 * widget, touching only what differs.
 */
#include "platform/wx/peers/ListBoxPeer.h"

#include <wx/listbox.h>

#include <string>
#include <vector>

#include "platform/win/ListBox.h"
#include "platform/wx/peers/PeerText.h"

namespace qm::platform::wx {

namespace {

class ListBoxPeer : public ControlPeer {
public:
    ListBoxPeer(ContainerPeer& owner, wxWindow* parent, ListBox& model)
        : ControlPeer(owner, model.Handle()) {
        list_ = new wxListBox(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                              model.IsMultiple() ? wxLB_EXTENDED : wxLB_SINGLE);
        widget_ = list_;
        list_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
            if (updating_) {
                return;
            }
            // The full selection is read, not just the row of the event, so single and extended
            // lists share one path. An empty set is passed on too.
            wxArrayInt chosen;
            list_->GetSelections(chosen);
            std::vector<int> rows(chosen.begin(), chosen.end());
            Forward([this, rows] {
                if (auto target = model_.Lock()) {
                    dynamic_cast<ListBox&>(*target).UserSelect(rows);
                }
            });
        });
        BindHelp();
    }

private:
    void SyncContent(Window& model) override {
        auto& box = dynamic_cast<ListBox&>(model);
        std::vector<std::string> items;
        for (int i = 0; i < box.GetCount(); ++i) {
            items.push_back(box.GetText(i));
        }
        // Refilling loses the widget's selection, so it must come before the loop that restores
        // it.
        if (items != items_) {
            items_ = items;
            list_->Set(ToArray(items));
        }
        for (int i = 0; i < box.GetCount(); ++i) {
            // A single-selection model has one current row: with GetCurSel() at 2, only row 2
            // counts as selected, and with -1 none does.
            const bool selected = box.IsMultiple() ? box.GetSel(i) : box.GetCurSel() == i;
            if (list_->IsSelected(i) != selected) {
                if (selected) {
                    list_->SetSelection(i);
                } else {
                    list_->Deselect(i);
                }
            }
        }
    }

    wxListBox* list_;
    // The rows last given to the widget, kept to tell whether a refill is needed.
    std::vector<std::string> items_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeListBoxPeer(ContainerPeer& owner, wxWindow* parent,
                                             ListBox& model) {
    return std::make_unique<ListBoxPeer>(owner, parent, model);
}

}  // namespace qm::platform::wx
