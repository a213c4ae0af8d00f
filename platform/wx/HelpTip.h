#pragma once

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/popupwin.h>

namespace qm::platform::wx {

// A help popup of the model on the desktop: a borderless tip with the
// text, centred on a screen point, that a click or a key anywhere closes
// (the key is spent on closing it). `self` is cleared once it is closed.
class HelpTip : public wxPopupWindow, public wxEventFilter {
public:
    HelpTip(wxWindow* owner, const wxString& text, wxPoint centre, HelpTip** self);
    ~HelpTip() override;

    const wxString& Text() const { return text_; }
    // Closes it as the user's click would.
    void Dismiss();

    int FilterEvent(wxEvent& event) override;

private:
    void OnPaint(wxPaintEvent& event);

    wxString text_;
    wxString wrapped_;
    HelpTip** self_;
    bool closing_ = false;
};

}  // namespace qm::platform::wx
