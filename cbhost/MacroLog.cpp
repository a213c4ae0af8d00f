/*
 * Keeps the log's lines in a vector and shows them in a virtual list that asks for a row's text
 * when it needs it. Changes to the vector end in Refresh, which gives the control its new row
 * count; lines are kept even while there is no control. Clear may only ask its handler, and the
 * lines then go when ClearLines is called.
 */
#include "cbhost/MacroLog.h"

#include <wx/clipbrd.h>
#include <wx/listctrl.h>

namespace qm::cbhost {

namespace {

// The rows are the log's lines, asked for as they are drawn.
class LineList : public wxListCtrl {
public:
    LineList(wxWindow* parent, const std::vector<std::string>& lines)
        : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                     wxLC_REPORT | wxLC_VIRTUAL | wxLC_NO_HEADER | wxLC_SINGLE_SEL),
          lines_(lines) {
        InsertColumn(0, "Quillmark");
        SetFont(wxFont(wxFontInfo(9).Family(wxFONTFAMILY_TELETYPE)));
        Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            event.Skip();
            // One column as wide as the pane, or as the longest line drawn.
            SetColumnWidth(0, std::max(GetClientSize().x, 2000));
        });
    }

    // The control's row count lags behind lines_ until Refresh runs, so a row past the end gives
    // empty text.
    wxString OnGetItemText(long item, long) const override {
        return item >= 0 && static_cast<std::size_t>(item) < lines_.size()
                   ? wxString::FromUTF8(lines_[static_cast<std::size_t>(item)].c_str())
                   : wxString();
    }

private:
    // MacroLog's own vector, not a copy: the list must not draw once the log is gone.
    const std::vector<std::string>& lines_;
};

}  // namespace

void MacroLog::Append(const wxString& msg, Logger::level) {
    AppendLines({std::string(msg.utf8_str())});
}

void MacroLog::AppendLines(const std::vector<std::string>& lines) {
    if (lines.empty()) {
        return;
    }
    lines_.insert(lines_.end(), lines.begin(), lines.end());
    Refresh();
}

void MacroLog::Clear() {
    if (clear_) {
        clear_();  // the pane's clear comes back as ClearLines
    } else {
        ClearLines();
    }
}

void MacroLog::ClearLines() {
    lines_.clear();
    Refresh();
}

void MacroLog::Refresh() {
    if (control_ == nullptr) {
        return;
    }
    // The count goes first, since EnsureVisible needs a row the control knows of.
    control_->SetItemCount(static_cast<long>(lines_.size()));
    if (!lines_.empty()) {
        control_->EnsureVisible(static_cast<long>(lines_.size()) - 1);
    }
    control_->Refresh();
}

wxWindow* MacroLog::CreateControl(wxWindow* parent) {
    control_ = new LineList(parent, lines_);
    control_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) {
        if (event.GetIndex() >= 0) {
            Activate(static_cast<std::size_t>(event.GetIndex()));
        }
    });
    control_->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        event.Skip();
        // Destroy events of child windows can arrive here too, so only the list's own one clears
        // the pointer.
        if (event.GetWindow() == control_) {
            control_ = nullptr;
        }
    });
    Refresh();
    return control_;
}

// True means that the row exists, even when no open handler is set.
bool MacroLog::Activate(std::size_t row) {
    if (row >= lines_.size()) {
        return false;
    }
    if (open_) {
        open_(lines_[row]);
    }
    return true;
}

bool MacroLog::HasFeature(Feature::Enum feature) const {
    return feature == Feature::CanClear || feature == Feature::CanCopy;
}

void MacroLog::CopyContentsToClipboard(bool selectionOnly) {
    std::string text;
    for (std::size_t row = 0; row < lines_.size(); ++row) {
        // Without a control nothing counts as selected, so a selection-only copy is empty.
        if (!selectionOnly ||
            (control_ != nullptr &&
             control_->GetItemState(static_cast<long>(row), wxLIST_STATE_SELECTED) != 0)) {
            text += lines_[row];
            text += '\n';
        }
    }
    if (wxTheClipboard->Open()) {
        // The clipboard owns the data object from here.
        wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text.c_str())));
        wxTheClipboard->Close();
    }
}

}  // namespace qm::cbhost
