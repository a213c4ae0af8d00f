#pragma once

#include <wx/listbox.h>
#include <wx/notebook.h>

#include <functional>
#include <string>
#include <vector>

#include "host/standin/ide/IdeFrame.h"
#include "host/standin/ide/OutputPanes.h"

namespace qm::gui {

// The Output window: one tab per pane of the IDE's Output window, in its
// order. A click on a tab is a click on the IDE's tab strip (the window the
// add-in finds and clicks itself), so both always show the same pane; a
// double click on a line hands the line to `open`.
class OutputWindow : public wxNotebook {
public:
    using LineHandler = std::function<void(const std::string& line)>;

    OutputWindow(wxWindow* parent, host::standin::OutputPanes& panes, platform::HWND tabStrip,
                 LineHandler open);

    // New lines and the IDE's selected tab onto the widgets.
    void Sync();
    wxListBox* Pane(const std::string& name) const;

private:
    host::standin::OutputPanes& panes_;
    platform::HWND tabStrip_;
    LineHandler open_;
    std::vector<std::string> names_;
    std::vector<wxListBox*> lists_;
    std::vector<std::size_t> shown_;
    std::vector<std::size_t> clears_;
};

}  // namespace qm::gui
