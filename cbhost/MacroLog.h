#pragma once

#include <logger.h>

#include <functional>
#include <string>
#include <vector>

class wxListCtrl;
class wxWindow;

namespace qm::cbhost {

// The "Quillmark" log of Code::Blocks' "Logs & others" pane: the add-in's
// Output pane, one line a row in a virtual list (a listing of many
// thousand lines costs no widget per row). A double click (or Enter) on a
// row hands its text to the open handler; the log's own Clear (its menu)
// asks `clear` to clear the pane it shows. Code::Blocks owns the logger
// once it is added; the GUI thread uses it.
class MacroLog : public Logger {
public:
    using LineHandler = std::function<void(const std::string& line)>;

    MacroLog(LineHandler open, std::function<void()> clear)
        : open_(std::move(open)), clear_(std::move(clear)) {}

    void Append(const wxString& msg, Logger::level lv = info) override;
    void Clear() override;
    wxWindow* CreateControl(wxWindow* parent) override;
    bool HasFeature(Feature::Enum feature) const override;
    void CopyContentsToClipboard(bool selectionOnly = false) override;

    // What the pane shows, as it changes.
    void AppendLines(const std::vector<std::string>& lines);
    void ClearLines();
    const std::vector<std::string>& Lines() const { return lines_; }
    wxListCtrl* Control() const { return control_; }
    // As a double click on row `row` (from 0) does; false without that row.
    bool Activate(std::size_t row);

private:
    void Refresh();

    LineHandler open_;
    std::function<void()> clear_;
    std::vector<std::string> lines_;
    wxListCtrl* control_ = nullptr;  // owned by its parent window
};

}  // namespace qm::cbhost
