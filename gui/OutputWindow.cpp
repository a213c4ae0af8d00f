/*
 * Mirrors the IDE's output panes in a notebook with one list box per pane; names_, lists_, shown_
 * and clears_ run in parallel by pane index. Text flows one way, when Sync pulls the lines added
 * since its last call. The tab choice flows both ways: a page change is sent to the IDE's strip as
 * a click, and Sync brings the IDE's selection back. The pane names are read once, in the
 * constructor.
 */
#include "gui/OutputWindow.h"

#include "gui/NativeWindow.h"
#include "platform/win/MouseMessages.h"
#include "platform/win/Window.h"

namespace qm::gui {

using namespace platform;

OutputWindow::OutputWindow(wxWindow* parent, host::standin::OutputPanes& panes, HWND tabStrip,
                           LineHandler open)
    : wxNotebook(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNB_BOTTOM),
      panes_(panes),
      tabStrip_(std::move(tabStrip)),
      open_(std::move(open)),
      names_(panes.Names()) {
    wxFont mono(wxFontInfo(9).Family(wxFONTFAMILY_TELETYPE));
    for (const auto& name : names_) {
        auto* list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                   wxLB_SINGLE | wxLB_HSCROLL | wxLB_NEEDED_SB);
        list->SetFont(mono);
        KeepScrollBarsShown(*list);
        list->Bind(wxEVT_LISTBOX_DCLICK, [this, list](wxCommandEvent&) {
            const int row = list->GetSelection();
            // The handler may be empty, and calling an empty std::function throws.
            if (row != wxNOT_FOUND && open_) {
                open_(std::string(list->GetString(static_cast<unsigned>(row)).utf8_str()));
            }
        });
        AddPage(list, wxString::FromUTF8(name.c_str()));
        lists_.push_back(list);
        shown_.push_back(0);
        clears_.push_back(0);
    }
    // Bound after the pages are in, so that adding them sends no clicks to the IDE's strip.
    Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        event.Skip();
        const int tab = event.GetSelection();
        if (tab >= 0) {
            // As a user's click on that tab of the IDE's strip.
            const int x = tab * host::standin::OutputTabStrip::kTabWidth + 1;
            // For tab 2, x is 2 * kTabWidth + 1, one pixel inside the third tab, which relies on
            // tabs of equal width.
            SendMessage(tabStrip_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 4));
            SendMessage(tabStrip_, WM_LBUTTONUP, 0, MAKELPARAM(x, 4));
        }
    });
}

wxListBox* OutputWindow::Pane(const std::string& name) const {
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) {
            return lists_[i];
        }
    }
    return nullptr;
}

void OutputWindow::Sync() {
    for (std::size_t i = 0; i < names_.size(); ++i) {
        std::size_t clears = 0;
        std::vector<std::string> added = panes_.LinesFrom(names_[i], shown_[i], clears);
        wxListBox* list = lists_[i];
        // The line count alone would not reveal a clear: with 5 lines shown, a pane cleared and
        // refilled with 7 would seem to have just 2 new ones.
        if (clears != clears_[i]) {
            // The pane was cleared since: show it from its start.
            clears_[i] = clears;
            list->Clear();
            shown_[i] = 0;
            added = panes_.LinesFrom(names_[i], 0, clears);
        }
        if (added.empty()) {
            continue;
        }
        wxArrayString lines;
        for (const std::string& line : added) {
            lines.Add(wxString::FromUTF8(line.c_str()));
        }
        list->Append(lines);
        shown_[i] += added.size();
    }
    const std::string selected = panes_.Selected();
    for (std::size_t i = 0; i < names_.size(); ++i) {
        // ChangeSelection raises no page-changed event, unlike SetSelection, so the IDE's own
        // choice is not sent back to it as a click.
        if (names_[i] == selected && GetSelection() != static_cast<int>(i)) {
            ChangeSelection(i);
        }
    }
}

}  // namespace qm::gui
