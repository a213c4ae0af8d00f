#include "platform/wx/peers/ListViewPeer.h"

#include <wx/listctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win/ListView.h"
#include "platform/win/Styles.h"
#include "platform/wx/ContainerPeer.h"
#include "platform/wx/peers/PeerText.h"

namespace qm::platform::wx {

namespace {

// The list view reads its rows straight from the model (a virtual list),
// so a viewer of many thousand rows costs nothing to mirror.
class ModelListCtrl : public wxListCtrl {
public:
    ModelListCtrl(wxWindow* parent, HWND model, long style)
        : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style),
          model_(std::move(model)) {}

    void Detach() { model_ = HWND(); }
    wxString OnGetItemText(long item, long column) const override {
        auto window = model_.Lock();
        auto* list = dynamic_cast<ListView*>(window.get());
        return list ? Wx(list->GetItemText(static_cast<int>(item), static_cast<int>(column)))
                    : wxString();
    }

private:
    HWND model_;
};

class ListViewPeer : public ControlPeer {
public:
    ListViewPeer(ContainerPeer& owner, wxWindow* parent, ListView& model)
        : ControlPeer(owner, model.Handle()) {
        long style = wxLC_REPORT | wxLC_VIRTUAL;
        if (model.State().style & LVS_SINGLESEL) {
            style |= wxLC_SINGLE_SEL;
        }
        if (model.State().style & WS_BORDER) {
            style |= wxBORDER_SUNKEN;
        }
        list_ = new ModelListCtrl(parent, model.Handle(), style);
        widget_ = list_;
        auto selected = [this](wxListEvent&) { SelectionChanged(); };
        list_->Bind(wxEVT_LIST_ITEM_SELECTED, selected);
        list_->Bind(wxEVT_LIST_ITEM_DESELECTED, selected);
        BindHelp();
    }

    void Detach() override {
        ControlPeer::Detach();
        list_->Detach();
    }

private:
    void SelectionChanged() {
        if (updating_) {
            return;
        }
        std::vector<int> rows;
        for (long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
             row = list_->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
            rows.push_back(static_cast<int>(row));
        }
        Forward([this, rows] {
            if (auto target = model_.Lock()) {
                dynamic_cast<ListView&>(*target).UserSelect(rows);
            }
        });
    }
    void SyncContent(Window& model) override {
        auto& view = dynamic_cast<ListView&>(model);
        const Scale& scale = owner_.GetScale();
        while (list_->GetColumnCount() > view.GetColumnCount()) {
            list_->DeleteColumn(list_->GetColumnCount() - 1);
        }
        for (int c = 0; c < view.GetColumnCount(); ++c) {
            const int width = static_cast<int>(view.GetColumnWidth(c) * scale.x);
            if (c >= list_->GetColumnCount()) {
                list_->AppendColumn(Wx(view.GetColumnText(c)), wxLIST_FORMAT_LEFT, width);
                continue;
            }
            wxListItem column;
            column.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_WIDTH);
            list_->GetColumn(c, column);
            if (column.GetText() != Wx(view.GetColumnText(c))) {
                column.SetText(Wx(view.GetColumnText(c)));
                list_->SetColumn(c, column);
            }
            if (widths_.size() <= static_cast<std::size_t>(c)) {
                widths_.resize(static_cast<std::size_t>(c) + 1, -1);
            }
            if (widths_[static_cast<std::size_t>(c)] != view.GetColumnWidth(c)) {
                list_->SetColumnWidth(c, width);
            }
        }
        widths_.clear();
        for (int c = 0; c < view.GetColumnCount(); ++c) {
            widths_.push_back(view.GetColumnWidth(c));
        }
        if (list_->GetItemCount() != view.GetItemCount()) {
            list_->SetItemCount(view.GetItemCount());
        }
        for (int row = 0; row < view.GetItemCount(); ++row) {
            const bool selected = view.IsSelected(row);
            if ((list_->GetItemState(row, wxLIST_STATE_SELECTED) != 0) != selected) {
                list_->SetItemState(row, selected ? wxLIST_STATE_SELECTED : 0,
                                    wxLIST_STATE_SELECTED);
            }
        }
        // The rows in view are drawn again only when their texts changed.
        std::size_t shown = static_cast<std::size_t>(view.GetItemCount());
        const long top = list_->GetTopItem();
        const long last = std::min<long>(view.GetItemCount(), top + list_->GetCountPerPage() + 1);
        for (long row = std::max(0L, top); row < last; ++row) {
            for (int c = 0; c < view.GetColumnCount(); ++c) {
                shown = shown * 31 +
                        std::hash<std::string>()(view.GetItemText(static_cast<int>(row), c));
            }
        }
        if (shown != shownRows_) {
            shownRows_ = shown;
            list_->Refresh();
        }
    }

    ModelListCtrl* list_;
    std::vector<int> widths_;
    std::size_t shownRows_ = 0;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeListViewPeer(ContainerPeer& owner, wxWindow* parent,
                                              ListView& model) {
    return std::make_unique<ListViewPeer>(owner, parent, model);
}

}  // namespace qm::platform::wx
