/*
 * Makes a wx widget for a model control and keeps the two in step in both directions.
 * MakeControlPeer chooses the peer by the model's class, and the peer's constructor makes the
 * widget and binds its events. ControlPeer::Sync then copies the model into the widget, place and
 * state first, then SyncContent, with updating_ set so that handlers ignore events the copying
 * causes. A user's action goes through Forward, which calls the model's User* operation and then
 * has the backend sync all windows, so the model's answer, even a refusal, ends up on the screen.
 */
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/Button.h"
#include "platform/win/ComboBox.h"
#include "platform/win/Dialog.h"
#include "platform/win/Edit.h"
#include "platform/win/Geometry.h"
#include "platform/win/HandleParam.h"
#include "platform/win/ListBox.h"
#include "platform/win/ListView.h"
#include "platform/win/ProgressBar.h"
#include "platform/win/Static.h"
#include "platform/win/Styles.h"
#include "platform/win/TreeView.h"
#include "platform/win/UpDown.h"
#include "platform/win/UserInput.h"
#include "platform/wx/ContainerPeer.h"
#include "platform/wx/DrawnControls.h"
#include "platform/wx/WxBackend.h"
#include "platform/wx/WxBitmap.h"

namespace qm::platform::wx {

namespace {

// Model text is read as UTF-8 up to its first zero byte; bytes that are not valid UTF-8 give an
// empty string.
wxString Wx(const std::string& text) {
    return wxString::FromUTF8(text.c_str());
}

std::string Utf8(const wxString& text) {
    return std::string(text.utf8_str());
}

// Gives null when the model is of another class, so PeerOfKind can use it as a test. The peers
// cast to a reference instead, as their class is already settled.
template <typename T>
T* As(Window& model) {
    return dynamic_cast<T*>(&model);
}

// Push button, check box, radio button or group box.
class ButtonPeer : public ControlPeer {
public:
    // The model's kind is read once, here, and decides the widget for the peer's whole life. Kinds
    // other than the three named cases become push buttons.
    ButtonPeer(ContainerPeer& owner, wxWindow* parent, Button& model)
        : ControlPeer(owner, model.Handle()) {
        const wxString text = Wx(model.Text());
        switch (model.Kind()) {
            case BS_AUTOCHECKBOX:
                check_ = new wxCheckBox(parent, wxID_ANY, text);
                widget_ = check_;
                // The handler holds a bare pointer to this peer, so the peer has to live as long
                // as the widget can send events.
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
        // BindHelp binds to widget_, so it has to come after the switch that sets it.
        BindHelp();
    }

private:
    // GTK keeps one radio button of a group checked and cannot uncheck one
    // (wx ignores SetValue(false)); the model's groups may have none
    // checked. So each model group is a GTK group with a hidden first
    // button, checked when the model's are all clear.
    void MakeRadio(wxWindow* parent, Button& model, const wxString& text) {
        // The group is worked out from the parent's children so far, which makes the order of
        // creation matter: the last child is the control made just before this one, and a control
        // of another kind in between starts a new group.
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
        // Made after the hidden button and without wxRB_GROUP, so that wx puts it into that
        // button's group.
        radio_ = new wxRadioButton(parent, wxID_ANY, text);
        widget_ = radio_;
        radio_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { Click(); });
    }
    // The toolkit has already changed the check when this runs. The model decides what the state
    // really is, and the sync after UserClick puts the widget right if the two differ.
    void Click() {
        if (!updating_) {
            Forward([this] {
                // The model window is looked up when the action runs, not when the handler is
                // bound, so after Detach or the window's end the action does nothing.
                if (auto target = model_.Lock()) {
                    dynamic_cast<Button&>(*target).UserClick();
                }
            });
        }
    }
    void SyncContent(Window& model) override {
        // Any state other than BST_CHECKED is shown as unchecked.
        const int check = dynamic_cast<Button&>(model).GetCheck();
        if (check_ != nullptr && check_->GetValue() != (check == BST_CHECKED)) {
            check_->SetValue(check == BST_CHECKED);
        }
        // Works in whichever order the group is synced. If the check moves from A to B and A comes
        // first, the hidden button takes it and B then takes it over; if B comes first, checking B
        // has already cleared A and nothing is left to do for A.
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
            // FitLabel returns early while the width is the same, so a new label has to reset the
            // width it was fitted for.
            fittedWidth_ = -1;
        }
        FitLabel();
    }
    // A check box's or radio button's label that is wider than its place
    // (the desktop's indicator is larger than the template counted on) is
    // drawn smaller instead of cut.
    void FitLabel() {
        // Sync has set the widget's size before it calls SyncContent, so this is the width of the
        // current place. The text is measured again only when that width or the label has changed.
        const int room = widget_->GetSize().x;
        if ((check_ == nullptr && radio_ == nullptr) || room <= 0 || room == fittedWidth_) {
            return;
        }
        fittedWidth_ = room;
        const wxString label = widget_->GetLabel();
        auto textWidth = [&](const wxFont& font) {
            int width = 0;
            int height = 0;
            widget_->GetTextExtent(label, &width, &height, nullptr, nullptr, &font);
            return width;
        };
        if (!font_.IsOk()) {
            // The indicator and its gap, measured once in the label's own font.
            font_ = widget_->GetFont();
            // What the widget wants beyond its text is the indicator and gap: a best width of 96
            // with a text of 70 gives 26. This needs the widget still in its own font, hence the
            // measuring before any SetFont.
            indicator_ = std::max(0, widget_->GetBestSize().x - textWidth(font_));
        }
        constexpr int kLeastPoints = 6;
        // Each fitting starts from the label's own font, so a control that gets wider gets its
        // larger text back.
        wxFont font = font_;
        // With an indicator of 26 and room for 88, the font drops a point at a time until the text
        // is at most 62 wide. At 6 points it stops, and a text still too wide stays cut.
        while (indicator_ + textWidth(font) > room && font.GetPointSize() > kLeastPoints) {
            font.SetPointSize(font.GetPointSize() - 1);
        }
        if (font != widget_->GetFont()) {
            widget_->SetFont(font);
        }
    }

    // The width the label was last fitted for; -1 means not fitted, which no usable width equals.
    int fittedWidth_ = -1;
    int indicator_ = 0;
    wxFont font_;  // the label's own font, before any fitting
    // At most one of check_ and radio_ is set; both stay null for push buttons and group boxes,
    // which FitLabel therefore leaves alone.
    wxCheckBox* check_ = nullptr;
    wxRadioButton* radio_ = nullptr;
    wxRadioButton* cleared_ = nullptr;  // the hidden first button of the group
};

// A label, or a picture of a bitmap resource (a Static with SS_BITMAP, or
// a plain window whose text names the bitmap as "#id").
class StaticPeer : public ControlPeer {
public:
    // A bitmap of 0 means there is no picture, and the model's text is shown as a label.
    StaticPeer(ContainerPeer& owner, wxWindow* parent, Window& model, int bitmap)
        : ControlPeer(owner, model.Handle()), bitmap_(bitmap) {
        if (bitmap != 0) {
            // The picture is kept at its own size, so that each rescaling starts from the original
            // and not from an already scaled copy.
            picture_ = LoadResourceBitmap(bitmap);
            image_ = new wxStaticBitmap(parent, wxID_ANY, picture_);
            widget_ = image_;
        } else {
            // Without wxST_NO_AUTORESIZE a new label would resize the widget to its text, and Sync
            // would not put the size back, since it compares only the model's rectangle.
            label_ = new wxStaticText(parent, wxID_ANY, Wx(model.Text()), wxDefaultPosition,
                                      wxDefaultSize, wxST_NO_AUTORESIZE);
            widget_ = label_;
        }
    }

private:
    void SyncContent(Window& model) override {
        if (label_ != nullptr && label_->GetLabel() != Wx(model.Text())) {
            label_->SetLabel(Wx(model.Text()));
        }
        // The picture covers the place the template gives it, at any scale.
        const wxSize size = widget_->GetSize();
        // Scaling is done only when the size has changed. An empty size is passed over because
        // wxImage cannot be rescaled to it.
        if (image_ != nullptr && picture_.IsOk() && size != shownSize_ && size.x > 0 &&
            size.y > 0) {
            shownSize_ = size;
            wxImage image = picture_.ConvertToImage();
            // Nearest-neighbour scaling repeats pixels and blends none, so no new colours appear
            // at the edges.
            image.Rescale(size.x, size.y, wxIMAGE_QUALITY_NEAREST);
            image_->SetBitmap(wxBitmap(image));
        }
    }

    int bitmap_;
    wxStaticText* label_ = nullptr;
    wxStaticBitmap* image_ = nullptr;
    wxBitmap picture_;
    wxSize shownSize_;
};

class EditPeer : public ControlPeer {
public:
    // Multiline and password are fixed when the widget is made. Read-only is set here too but is
    // also followed later by SyncContent.
    EditPeer(ContainerPeer& owner, wxWindow* parent, Edit& model)
        : ControlPeer(owner, model.Handle()) {
        const DWORD style = model.State().style;
        long wxStyle = 0;
        if (style & ES_MULTILINE) {
            wxStyle |= wxTE_MULTILINE;
        }
        if (style & ES_PASSWORD) {
            wxStyle |= wxTE_PASSWORD;
        }
        if (style & ES_READONLY) {
            wxStyle |= wxTE_READONLY;
        }
        text_ = new wxTextCtrl(parent, wxID_ANY, Wx(model.Text()), wxDefaultPosition, wxDefaultSize,
                               wxStyle);
        widget_ = text_;
        text_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            if (updating_) {
                return;
            }
            // The model is given the whole text after the change, not the single keystroke.
            const std::string typed = Utf8(text_->GetValue());
            Forward([this, typed] {
                if (auto edit = model_.Lock()) {
                    dynamic_cast<Edit&>(*edit).UserType(typed);
                }
            });
        });
        BindHelp();
    }

private:
    void SyncContent(Window& model) override {
        auto& edit = dynamic_cast<Edit&>(model);
        const wxString text = Wx(edit.Text());
        // While the user types and the model keeps the text as typed, the two are equal and the
        // widget is left alone, so caret and selection are not disturbed.
        if (text_->GetValue() != text) {
            const long caret = text_->GetInsertionPoint();
            // ChangeValue, unlike SetValue, sends no wxEVT_TEXT. It also loses the caret, which is
            // put back as far as the new text allows: a caret at 8 goes to 5 when the text is now
            // "12345".
            text_->ChangeValue(text);
            text_->SetInsertionPoint(std::min<long>(caret, text_->GetLastPosition()));
        }
        // One asks for editable and the other for read-only, so equal answers mean that widget and
        // model disagree.
        if (text_->IsEditable() == edit.IsReadOnly()) {
            text_->SetEditable(!edit.IsReadOnly());
        }
    }

    wxTextCtrl* text_;
};

// Copies the items out so that SyncContent can compare them with those it last put into the
// widget.
std::vector<std::string> ComboItems(const ComboBox& combo) {
    std::vector<std::string> items;
    for (int i = 0; i < combo.GetCount(); ++i) {
        items.push_back(combo.GetLBText(i));
    }
    return items;
}

wxArrayString ToArray(const std::vector<std::string>& items) {
    wxArrayString array;
    for (const auto& item : items) {
        array.Add(Wx(item));
    }
    return array;
}

// A drop-down list as a choice, an editable drop-down as a combo box.
class ComboPeer : public ControlPeer {
public:
    // The list starts empty here; the first SyncContent fills it, because items_ is empty as well.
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
            combo_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
                if (updating_) {
                    return;
                }
                // Only the editable kind has text of its own to report; a pick from the list goes
                // through Pick in both kinds.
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
        // A template height of 80 with a closed box that wants 34 gives 34, while a template
        // height of 20 stays 20.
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
        // wxChoice and wxComboBox have the item functions in common through wxItemContainer, so
        // one piece of code can fill either.
        wxItemContainer* list = choice_ != nullptr ? static_cast<wxItemContainer*>(choice_)
                                                   : static_cast<wxItemContainer*>(combo_);
        // Set replaces the whole list and drops the selection, so it runs only for changed items,
        // and before the selection is compared below.
        if (items != items_) {
            items_ = items;
            list->Set(ToArray(items));
        }
        if (choice_ != nullptr) {
            // A selection of -1 is wxNOT_FOUND to wx and leaves the choice with nothing selected.
            if (choice_->GetSelection() != combo.GetCurSel()) {
                choice_->SetSelection(combo.GetCurSel());
            }
        } else {
            if (combo_->GetSelection() != combo.GetCurSel() && combo.GetCurSel() >= 0) {
                combo_->SetSelection(combo.GetCurSel());
            }
            // The text comes after the selection because SetSelection writes the item's text into
            // the field; where the two differ, the model's text has to win.
            if (combo_->GetValue() != Wx(combo.Text())) {
                combo_->ChangeValue(Wx(combo.Text()));
            }
        }
    }

    wxChoice* choice_ = nullptr;
    wxComboBox* combo_ = nullptr;
    // The items last put into the widget, as the model gave them.
    std::vector<std::string> items_;
};

class ListBoxPeer : public ControlPeer {
public:
    // Whether several rows can be selected is fixed when the widget is made.
    ListBoxPeer(ContainerPeer& owner, wxWindow* parent, ListBox& model)
        : ControlPeer(owner, model.Handle()) {
        list_ = new wxListBox(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                              model.IsMultiple() ? wxLB_EXTENDED : wxLB_SINGLE);
        widget_ = list_;
        list_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
            if (updating_) {
                return;
            }
            // The complete set of selected rows is read and sent, not the row that changed, so the
            // model needs no earlier state to follow it.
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
        // Set also clears the selection; the loop after it selects the model's rows again.
        if (items != items_) {
            items_ = items;
            list_->Set(ToArray(items));
        }
        // Rows are compared one by one, so a selection that already agrees causes no calls. In a
        // single-selection list going from row 5 to row 2, selecting 2 already clears 5, and
        // nothing is left to do at row 5.
        for (int i = 0; i < box.GetCount(); ++i) {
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
    std::vector<std::string> items_;
};

// The list view reads its rows straight from the model (a virtual list),
// so a viewer of many thousand rows costs nothing to mirror.
class ModelListCtrl : public wxListCtrl {
public:
    ModelListCtrl(wxWindow* parent, HWND model, long style)
        : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style),
          model_(std::move(model)) {}

    // The control keeps a window reference of its own beside the peer's, and this drops it.
    void Detach() { model_ = HWND(); }
    // wx calls this whenever it paints, so also between two syncs and after the model has gone.
    // The cast of a null pointer gives null, and the cell is then drawn empty.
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
        // wxLC_VIRTUAL works only with the report view; it makes wx ask OnGetItemText for texts in
        // place of storing them.
        long style = wxLC_REPORT | wxLC_VIRTUAL;
        if (model.State().style & LVS_SINGLESEL) {
            style |= wxLC_SINGLE_SEL;
        }
        if (model.State().style & WS_BORDER) {
            style |= wxBORDER_SUNKEN;
        }
        list_ = new ModelListCtrl(parent, model.Handle(), style);
        widget_ = list_;
        // Moving the selection can raise one event for the row left and one for the row entered.
        // Both end in SelectionChanged, which reads the whole selection afresh.
        auto selected = [this](wxListEvent&) { SelectionChanged(); };
        list_->Bind(wxEVT_LIST_ITEM_SELECTED, selected);
        list_->Bind(wxEVT_LIST_ITEM_DESELECTED, selected);
        BindHelp();
    }

    // Both references have to go: with only the peer's dropped, the list control would still refer
    // to the model window when it paints.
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
        // Starting from -1 includes row 0, and a result below 0 ends the search. With nothing
        // selected, an empty list is sent, which tells the model so.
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
        // Surplus columns go from the end, so the indexes of those that stay do not shift.
        while (list_->GetColumnCount() > view.GetColumnCount()) {
            list_->DeleteColumn(list_->GetColumnCount() - 1);
        }
        for (int c = 0; c < view.GetColumnCount(); ++c) {
            // Model widths are scaled like the rectangles, and the fraction is dropped: 33 at a
            // scale of 1.5 becomes 49.
            const int width = static_cast<int>(view.GetColumnWidth(c) * scale.x);
            if (c >= list_->GetColumnCount()) {
                list_->AppendColumn(Wx(view.GetColumnText(c)), wxLIST_FORMAT_LEFT, width);
                continue;
            }
            wxListItem column;
            // The width is fetched along with the text, so that SetColumn below writes back the
            // width the column has now.
            column.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_WIDTH);
            list_->GetColumn(c, column);
            if (column.GetText() != Wx(view.GetColumnText(c))) {
                column.SetText(Wx(view.GetColumnText(c)));
                list_->SetColumn(c, column);
            }
            if (widths_.size() <= static_cast<std::size_t>(c)) {
                widths_.resize(static_cast<std::size_t>(c) + 1, -1);
            }
            // The comparison is with the model's width at the last sync, not with the widget's, so
            // a column the user has dragged keeps its width until the model's own changes.
            if (widths_[static_cast<std::size_t>(c)] != view.GetColumnWidth(c)) {
                list_->SetColumnWidth(c, width);
            }
        }
        // Recorded only after the loop, which still needs the former widths.
        widths_.clear();
        for (int c = 0; c < view.GetColumnCount(); ++c) {
            widths_.push_back(view.GetColumnWidth(c));
        }
        // The count comes before the selection because rows past the widget's count cannot be
        // given a state.
        if (list_->GetItemCount() != view.GetItemCount()) {
            list_->SetItemCount(view.GetItemCount());
        }
        // Goes through all rows and not just those in view, since a row out of sight can be
        // selected too. The events SetItemState raises are dropped by SelectionChanged while
        // updating_ is set.
        for (int row = 0; row < view.GetItemCount(); ++row) {
            const bool selected = view.IsSelected(row);
            if ((list_->GetItemState(row, wxLIST_STATE_SELECTED) != 0) != selected) {
                list_->SetItemState(row, selected ? wxLIST_STATE_SELECTED : 0,
                                    wxLIST_STATE_SELECTED);
            }
        }
        // The rows in view are drawn again only when their texts changed.
        std::size_t shown = static_cast<std::size_t>(view.GetItemCount());
        // With no row texts stored in the widget there is nothing to compare, so a hash of the
        // visible texts stands for them. Scrolling changes the hash as well and costs one more
        // redraw.
        const long top = list_->GetTopItem();
        // One row is added for the one partly visible at the bottom, within the item count. With
        // 100 rows, the top at 20 and 15 per page, rows 20 to 35 are hashed.
        const long last = std::min<long>(view.GetItemCount(), top + list_->GetCountPerPage() + 1);
        for (long row = std::max(0L, top); row < last; ++row) {
            for (int c = 0; c < view.GetColumnCount(); ++c) {
                // Multiplying before adding makes the order count, so two rows that change places
                // give another hash.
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
    // The model's column widths at the last sync, before scaling.
    std::vector<int> widths_;
    std::size_t shownRows_ = 0;
};

// Leads from a wx tree item back to the model's item. The tree owns these objects and deletes them
// with their items.
class TreeItemHandle : public wxTreeItemData {
public:
    explicit TreeItemHandle(HTREEITEM handle) : item(handle) {}
    HTREEITEM item;
};

class TreePeer : public ControlPeer {
public:
    TreePeer(ContainerPeer& owner, wxWindow* parent, TreeView& model)
        : ControlPeer(owner, model.Handle()) {
        // A wx tree has a single root while the model can have several top items, so these hang
        // under a root that is not shown.
        long style = wxTR_HIDE_ROOT | wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE;
        tree_ = new wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
        widget_ = tree_;
        tree_->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& event) {
            // Deleting and selecting items during a sync also raises this event, and it may name
            // no item at all. The hidden root is told apart below by having no data.
            if (updating_ || !event.GetItem().IsOk()) {
                return;
            }
            auto* data = dynamic_cast<TreeItemHandle*>(tree_->GetItemData(event.GetItem()));
            if (data == nullptr) {
                return;
            }
            // Copied out because the data belongs to the tree and goes when a rebuild deletes the
            // items.
            const HTREEITEM item = data->item;
            Forward([this, item] {
                if (auto target = model_.Lock()) {
                    dynamic_cast<TreeView&>(*target).UserSelect(item);
                }
            });
        });
        BindHelp();
    }

private:
    // What the tree shows of one item, in the order the items are shown.
    struct Shown {
        HTREEITEM item = 0;
        HTREEITEM parent = 0;
        std::string text;
        int image = -1;
        int selectedImage = -1;
        bool operator==(const Shown&) const = default;
    };
    // Lists the items depth first, a parent always ahead of its children: A with child B, followed
    // by C, gives A, B, C. Rebuild relies on this to find the parent's id.
    void Read(const TreeView& view, HTREEITEM parent, std::vector<Shown>& into) const {
        for (HTREEITEM item : view.GetChildren(parent)) {
            Shown shown{item, parent, view.GetItemText(item)};
            view.GetItemImage(item, shown.image, shown.selectedImage);
            // Without an image list the model's image numbers refer to nothing in the widget; -1
            // means no image to wx.
            if (!images_) {
                shown.image = shown.selectedImage = -1;
            }
            into.push_back(std::move(shown));
            Read(view, item, into);
        }
    }
    void Rebuild(const std::vector<Shown>& items) {
        tree_->DeleteAllItems();
        // The ids die with the deleted items, so they are cleared together with them.
        ids_.clear();
        wxTreeItemId root = tree_->AddRoot("");
        for (const Shown& shown : items) {
            const wxTreeItemId parent = shown.parent == TVI_ROOT ? root : IdOf(shown.parent);
            const wxTreeItemId id =
                tree_->AppendItem(parent, Wx(shown.text), shown.image, shown.selectedImage,
                                  new TreeItemHandle(shown.item));
            // Model handles serve as indexes into ids_, so the vector grows to the highest handle:
            // handle 7 makes it 8 long, and unused places hold invalid ids.
            if (ids_.size() <= shown.item) {
                ids_.resize(shown.item + 1);
            }
            ids_[shown.item] = id;
        }
        // Expanded only once all items are in, as an item can be opened only when it has children.
        // A rebuilt tree therefore comes up fully open.
        for (const auto& id : ids_) {
            if (id.IsOk() && tree_->ItemHasChildren(id)) {
                tree_->Expand(id);
            }
        }
    }
    // Gives an invalid id for a handle the tree does not hold; callers test it with IsOk.
    wxTreeItemId IdOf(HTREEITEM item) const {
        return item < ids_.size() ? ids_[item] : wxTreeItemId();
    }
    void SyncContent(Window& model) override {
        auto& view = dynamic_cast<TreeView&>(model);
        // The image list is converted once, at the first sync in which the model has one.
        if (view.GetImageList() && !images_) {
            const ImageList& list = *view.GetImageList();
            const Bitmap& strip = *list.Source();
            images_ = true;
            auto* images = new wxImageList(list.ImageWidth(), strip.height, true);
            for (int i = 0; i < list.GetImageCount(); ++i) {
                // The images lie side by side in one strip, so image 3 of width 16 starts at x =
                // 48.
                images->Add(ToWxBitmap(strip, i * list.ImageWidth(), list.ImageWidth()));
            }
            // AssignImageList hands the list over to the tree, which deletes it; SetImageList
            // would leave it to the caller.
            tree_->AssignImageList(images);
            // The items so far were added with image -1, so the tree is built again with the real
            // numbers.
            shown_.clear();
            built_ = false;
        }
        std::vector<Shown> items;
        Read(view, TVI_ROOT, items);
        // The same shape means the same items under the same parents in the same order. The sizes
        // are compared first because std::equal reads as many entries of shown_ as items has.
        // built_ makes the first sync build the root even when the model is empty.
        const bool sameShape = built_ && items.size() == shown_.size() &&
                               std::equal(items.begin(), items.end(), shown_.begin(),
                                          [](const auto& a, const auto& b) {
                                              return a.item == b.item && a.parent == b.parent;
                                          });
        if (!sameShape) {
            Rebuild(items);
            built_ = true;
        } else {
            // The same items refilled with other texts or images: changed in
            // place, so what the user expanded and scrolled to stays.
            for (std::size_t i = 0; i < items.size(); ++i) {
                // With the shape unchanged, position i is the same item in both lists, so only the
                // parts that differ are written.
                const Shown& now = items[i];
                const Shown& before = shown_[i];
                const wxTreeItemId id = IdOf(now.item);
                if (now == before || !id.IsOk()) {
                    continue;
                }
                if (now.text != before.text) {
                    tree_->SetItemText(id, Wx(now.text));
                }
                if (now.image != before.image) {
                    tree_->SetItemImage(id, now.image, wxTreeItemIcon_Normal);
                }
                if (now.selectedImage != before.selectedImage) {
                    tree_->SetItemImage(id, now.selectedImage, wxTreeItemIcon_Selected);
                }
            }
        }
        shown_ = std::move(items);
        // Done last, since a rebuild loses the selection and gives items new ids. A model
        // selection that is not in the tree leaves the widget's as it is.
        const wxTreeItemId selected = IdOf(view.GetSelectedItem());
        if (selected.IsOk() && tree_->GetSelection() != selected) {
            tree_->SelectItem(selected);
        }
    }

    wxTreeCtrl* tree_;
    std::vector<wxTreeItemId> ids_;  // by model item
    std::vector<Shown> shown_;
    // False until the first Rebuild, and again when images arrive.
    bool built_ = false;
    bool images_ = false;
};

class ProgressPeer : public ControlPeer {
public:
    ProgressPeer(ContainerPeer& owner, wxWindow* parent, ProgressBar& model)
        : ControlPeer(owner, model.Handle()) {
        gauge_ = new wxGauge(parent, wxID_ANY, 100, wxDefaultPosition, wxDefaultSize,
                             wxGA_HORIZONTAL | wxGA_SMOOTH);
        widget_ = gauge_;
    }

private:
    void SyncContent(Window& model) override {
        auto& bar = dynamic_cast<ProgressBar&>(model);
        // The gauge counts from 0, so the model's low end is subtracted: low 50, high 250 and
        // position 100 give a range of 200 and a value of 50. An empty or reversed range becomes
        // 1.
        const int range = std::max(1, bar.High() - bar.Low());
        if (gauge_->GetRange() != range) {
            gauge_->SetRange(range);
        }
        // A position outside the model's range is shown as an empty or a full bar. The range is
        // set first because the value must lie within it.
        const int value = std::clamp(bar.Position() - bar.Low(), 0, range);
        if (gauge_->GetValue() != value) {
            gauge_->SetValue(value);
        }
    }

    wxGauge* gauge_;
};

class UpDownPeer : public ControlPeer {
public:
    UpDownPeer(ContainerPeer& owner, wxWindow* parent, UpDown& model)
        : ControlPeer(owner, model.Handle()) {
        // The arrows report a step, not a value; the model works out the result, and the sync in
        // Forward shows it wherever it appears.
        widget_ = new SpinArrows(parent, [this](int delta) {
            Forward([this, delta] {
                if (auto target = model_.Lock()) {
                    dynamic_cast<UpDown&>(*target).UserSpin(delta);
                }
            });
        });
        BindHelp();
    }

private:
    // The arrows have no content to copy; ControlPeer::Sync already handles place, enabled and
    // shown.
    void SyncContent(Window&) override {}
};

// A child dialog (a property page): a panel with its own controls.
class PanelPeer : public ControlPeer {
public:
    PanelPeer(ContainerPeer& owner, wxWindow* parent, Window& model)
        : ControlPeer(owner, model.Handle()) {
        auto* panel = new wxPanel(parent, wxID_ANY);
        widget_ = panel;
        // The inner container takes over the owner's scale, so a page is laid out in the same
        // proportions as the window around it.
        inner_ = std::make_unique<ContainerPeer>(model.Handle(), panel, owner.GetScale());
    }
    wxWindow* WidgetOf(const HWND& model) const override {
        return model == model_ ? widget_ : inner_->WidgetOf(model);
    }
    void Detach() override {
        // Drops the page's own reference and then those of the controls inside it, which the base
        // class knows nothing of.
        ControlPeer::Detach();
        inner_->Detach();
    }

private:
    // Controls inside the page are peers with their own updating_ flags, so this peer's flag does
    // not cover them.
    void SyncContent(Window&) override { inner_->Sync(); }

    std::unique_ptr<ContainerPeer> inner_;
};

}  // namespace

void ControlPeer::Sync() {
    // Null after Detach or once the window is gone; the widget then stays as it was.
    auto model = model_.Lock();
    if (!model || widget_ == nullptr) {
        return;
    }
    updating_ = true;
    const RECT& rect = model->State().rect;
    // Compared with the rectangle placed last, not with the widget's size, which scaling and Place
    // make different. The initial -1 values let the first real rectangle through.
    if (rect != placed_) {
        placed_ = rect;
        widget_->SetSize(Place(owner_.GetScale().ToWx(rect)));
    }
    const bool enabled = (model->State().style & WS_DISABLED) == 0;
    // IsThisEnabled asks for the widget's own flag. IsEnabled is also false under a disabled
    // parent and would then report a difference that is none.
    if (widget_->IsThisEnabled() != enabled) {
        widget_->Enable(enabled);
    }
    if (widget_->IsShown() != model->Visible()) {
        widget_->Show(model->Visible());
    }
    // Comes after SetSize because some peers fit a label or a picture to the widget's current
    // size.
    SyncContent(*model);
    updating_ = false;
}

void ControlPeer::Forward(const std::function<void()>& action) {
    // The action can run any dialog code. Nothing of this peer is read after it returns; keep it
    // so, since that code may close the window the peer belongs to.
    action();
    if (auto* backend = WxBackend::Current()) {
        backend->SyncAll();
    }
}

// Needs widget_ to be set, so constructors call it once the widget is made.
void ControlPeer::BindHelp() {
    widget_->Bind(wxEVT_HELP, [this](wxHelpEvent&) {
        Forward([this] {
            if (auto model = model_.Lock()) {
                // Help is asked of the parent window, with the control's id to say which control
                // is meant.
                UserHelp(model->Parent(), model->Id());
            }
        });
    });
    widget_->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) {
        Forward([this] {
            // The click lands on this control in the model's own coordinates.
            RECT rect;
            // The mouse position is in wx pixels and is not used. A point just inside the
            // control's corner stands for it: a rectangle at 40, 60 gives 41, 61.
            if (auto model = model_.Lock(); model && GetWindowRect(model_, rect)) {
                UserRightClick(model->Parent(), POINT{rect.left + 1, rect.top + 1});
            }
        });
    });
}

void ControlPeer::BindFocus() {
    if (widget_ == nullptr) {
        return;
    }
    widget_->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        // The native widget has to see the focus event too, or it may not take the focus properly.
        event.Skip();
        // Focus that moves because a sync shows, hides or disables something is not the user's
        // doing and is not reported.
        if (auto* backend = WxBackend::Current(); backend && !updating_ && model_.IsWindow()) {
            backend->UserFocused(model_);
        }
    });
}

namespace {

// The first class that matches decides. Making the peer also makes its widget as a child of
// parent, so call this once for each control.
std::unique_ptr<ControlPeer> PeerOfKind(ContainerPeer& owner, wxWindow* parent, Window& model) {
    if (auto* button = As<Button>(model)) {
        return std::make_unique<ButtonPeer>(owner, parent, *button);
    }
    if (auto* label = As<Static>(model)) {
        return std::make_unique<StaticPeer>(owner, parent, model,
                                            label->IsPicture() ? label->BitmapId() : 0);
    }
    if (auto* edit = As<Edit>(model)) {
        return std::make_unique<EditPeer>(owner, parent, *edit);
    }
    if (auto* combo = As<ComboBox>(model)) {
        return std::make_unique<ComboPeer>(owner, parent, *combo);
    }
    if (auto* box = As<ListBox>(model)) {
        return std::make_unique<ListBoxPeer>(owner, parent, *box);
    }
    if (auto* view = As<ListView>(model)) {
        return std::make_unique<ListViewPeer>(owner, parent, *view);
    }
    if (auto* tree = As<TreeView>(model)) {
        return std::make_unique<TreePeer>(owner, parent, *tree);
    }
    if (auto* bar = As<ProgressBar>(model)) {
        return std::make_unique<ProgressPeer>(owner, parent, *bar);
    }
    if (auto* spin = As<UpDown>(model)) {
        return std::make_unique<UpDownPeer>(owner, parent, *spin);
    }
    // What follows has no class of its own to cast to here and is told apart by its window class
    // name.
    if (model.ClassName() == DialogWindow::kClassName) {
        return std::make_unique<PanelPeer>(owner, parent, model);
    }
    const std::string& text = model.Text();
    // "#120" asks for bitmap 120. A lone "#" is too short, and "#abc" converts to 0, which
    // StaticPeer shows as a plain label.
    if (model.ClassName() == Static::kClassName && text.size() > 1 && text[0] == '#') {
        return std::make_unique<StaticPeer>(owner, parent, model, std::atoi(text.c_str() + 1));
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<ControlPeer> MakeControlPeer(ContainerPeer& owner, wxWindow* parent,
                                             Window& model) {
    std::unique_ptr<ControlPeer> peer = PeerOfKind(owner, parent, model);
    // Focus is bound here for all kinds at once, after the constructor has set widget_. A null
    // peer is passed on for the caller to leave out.
    if (peer) {
        peer->BindFocus();
    }
    return peer;
}

}  // namespace qm::platform::wx
