#include "platform/wx/peers/ListViewPeer.h"

#include <wx/listctrl.h>

#include <algorithm>
#include <cmath>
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
        // Every way a selection changes (a click, Ctrl and Shift clicks, the
        // keys) is read back by Sync; these make it reach the model at once.
        auto selected = [this](wxListEvent& event) {
            event.Skip();
            if (!updating_) {
                Forward([] {});
            }
        };
        list_->Bind(wxEVT_LIST_ITEM_SELECTED, selected);
        list_->Bind(wxEVT_LIST_ITEM_DESELECTED, selected);
        // The width reaches the model once, when the drag ends, as the
        // header's HDN_ENDTRACK does; the header sets it after the event.
        list_->Bind(wxEVT_LIST_COL_BEGIN_DRAG, [this](wxListEvent& event) {
            event.Skip();
            dragging_ = true;
        });
        list_->Bind(wxEVT_LIST_COL_END_DRAG, [this](wxListEvent& event) {
            event.Skip();
            list_->CallAfter([this] {
                dragging_ = false;
                Forward([] {});
            });
        });
        list_->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& event) {
            const int column = event.GetColumn();
            Forward([this, column] {
                if (auto target = model_.Lock(); target && column >= 0) {
                    dynamic_cast<ListView&>(*target).UserClickColumn(column);
                }
            });
        });
        BindHelp();
    }

    void Detach() override {
        ControlPeer::Detach();
        list_->Detach();
    }

private:
    std::vector<int> ShownSelection() const {
        std::vector<int> rows;
        for (long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
             row = list_->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
            rows.push_back(static_cast<int>(row));
        }
        return rows;
    }

    // What the user changed in the widget since the last sync reaches the
    // model before the model is drawn.
    void TakeUserChanges(ListView& view) {
        if (!synced_) {
            return;
        }
        const Scale& scale = owner_.GetScale();
        const int columns = std::min<int>(view.GetColumnCount(), list_->GetColumnCount());
        for (int c = 0;
             !dragging_ && c < columns && static_cast<std::size_t>(c) < shownWidths_.size(); ++c) {
            const int shown = list_->GetColumnWidth(c);
            if (shown != shownWidths_[static_cast<std::size_t>(c)] && shown >= 0) {
                const int width = static_cast<int>(std::lround(shown / scale.x));
                ForwardFromSync([&] { view.UserResizeColumn(c, width); });
                shownWidths_[static_cast<std::size_t>(c)] = shown;
            }
        }
        if (list_->GetItemCount() == view.GetItemCount()) {
            const std::vector<int> rows = ShownSelection();
            if (rows != shownRows_ && rows != view.GetSelectedRows()) {
                ForwardFromSync([&] { view.UserSelect(rows); });
            }
        }
    }

    // The width a fitting column needs for its heading and the rows in view
    // (a list of many thousand rows is not measured through), as wx's own
    // fitting leaves a margin.
    int FittedWidth(ListView& view, int column) const {
        constexpr int kMargin = 20;
        int widest = list_->GetTextExtent(Wx(view.GetColumnText(column))).x;
        const long top = std::max(0L, list_->GetTopItem());
        const long last = std::min<long>(view.GetItemCount(), top + list_->GetCountPerPage() + 1);
        for (long row = top; row < last; ++row) {
            const std::string text = view.GetItemText(static_cast<int>(row), column);
            widest = std::max(widest, list_->GetTextExtent(Wx(text)).x);
        }
        return widest + kMargin;
    }

    // The widths the widget shows: the model's, a fitting column's fitted
    // width (which the model hears, so both agree), and the last column
    // reaching the list's right edge, so no empty heading stands past it.
    std::vector<int> ShownWidths(ListView& view) {
        const Scale& scale = owner_.GetScale();
        std::vector<int> shown;
        for (int c = 0; c < view.GetColumnCount(); ++c) {
            shown.push_back(view.FitsText(c)
                                ? FittedWidth(view, c)
                                : static_cast<int>(std::lround(view.GetColumnWidth(c) * scale.x)));
        }
        if (!shown.empty()) {
            int others = 0;
            for (std::size_t c = 0; c + 1 < shown.size(); ++c) {
                others += shown[c];
            }
            shown.back() = std::max(shown.back(), list_->GetClientSize().x - others);
        }
        for (int c = 0; c < view.GetColumnCount(); ++c) {
            const int width =
                static_cast<int>(std::lround(shown[static_cast<std::size_t>(c)] / scale.x));
            if (view.FitsText(c) && view.GetColumnWidth(c) != width) {
                view.SetFittedWidth(c, width);
            }
        }
        return shown;
    }

    void SyncColumns(ListView& view) {
        while (list_->GetColumnCount() > view.GetColumnCount()) {
            list_->DeleteColumn(list_->GetColumnCount() - 1);
        }
        shownWidths_.resize(static_cast<std::size_t>(view.GetColumnCount()), -1);
        const std::vector<int> widths = dragging_ ? std::vector<int>() : ShownWidths(view);
        for (int c = 0; c < view.GetColumnCount(); ++c) {
            const auto at = static_cast<std::size_t>(c);
            const int width = at < widths.size() ? widths[at] : list_->GetColumnWidth(c);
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
            if (!dragging_ && list_->GetColumnWidth(c) != width) {
                list_->SetColumnWidth(c, width);
            }
        }
        for (int c = 0; !dragging_ && c < view.GetColumnCount(); ++c) {
            shownWidths_[static_cast<std::size_t>(c)] = list_->GetColumnWidth(c);
        }
    }

    void SyncContent(Window& model) override {
        auto& view = dynamic_cast<ListView&>(model);
        TakeUserChanges(view);
        SyncColumns(view);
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
        shownRows_ = ShownSelection();
        synced_ = true;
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
        if (shown != shownHash_) {
            shownHash_ = shown;
            list_->Refresh();
        }
    }

    ModelListCtrl* list_;
    std::vector<int> shownWidths_;  // the widget's widths after the last sync
    std::vector<int> shownRows_;    // the widget's selection after the last sync
    std::size_t shownHash_ = 0;
    bool synced_ = false;
    bool dragging_ = false;  // the user drags a column's edge now
};

}  // namespace

std::unique_ptr<ControlPeer> MakeListViewPeer(ContainerPeer& owner, wxWindow* parent,
                                              ListView& model) {
    return std::make_unique<ListViewPeer>(owner, parent, model);
}

}  // namespace qm::platform::wx
