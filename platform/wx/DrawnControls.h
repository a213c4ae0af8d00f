#pragma once

#include <wx/font.h>
#include <wx/window.h>

#include <functional>
#include <vector>

namespace qm::platform::wx {

// Controls drawn here because the toolkit's own will not shrink to the
// sizes dialog templates give (GTK's spin buttons and notebooks need
// about twice the height).

// A property sheet's tabs: one label a tab; a click on a tab asks for it.
class TabStrip : public wxWindow {
public:
    TabStrip(wxWindow* parent, std::function<void(int)> clicked);

    void SetTabs(const std::vector<wxString>& labels);
    void SetSelection(int index);
    int GetSelection() const { return selected_; }
    int GetTabCount() const { return static_cast<int>(labels_.size()); }
    wxString GetTabText(int index) const { return labels_[static_cast<std::size_t>(index)]; }
    // Where tab `index` is, in the strip's coordinates.
    wxRect TabRect(int index) const;

private:
    // The tabs' widths and the labels' font for the strip's width.
    struct Fitted {
        std::vector<int> widths;
        wxFont font;
    };
    Fitted Fit() const;
    void OnPaint(wxPaintEvent& event);

    std::vector<wxString> labels_;
    int selected_ = -1;
    std::function<void(int)> clicked_;
};

// An up-down control: the upper half steps up, the lower half down.
class SpinArrows : public wxWindow {
public:
    SpinArrows(wxWindow* parent, std::function<void(int)> spun);
    // An up-down control is no tab stop: Tab goes past it to the next.
    bool AcceptsFocusFromKeyboard() const override { return false; }
    // Each arrow's width and height: as large as its half leaves room for.
    wxSize ArrowSize() const;

private:
    void OnPaint(wxPaintEvent& event);

    std::function<void(int)> spun_;
};

}  // namespace qm::platform::wx
