/*
 * Shows a wrapped text in a popup sized to fit it, and watches the application's events to know
 * when to close it. The constructor does all the setup and shows the tip. Key presses, mouse
 * clicks and Close all end in Dismiss, which clears the owner's pointer and hides the tip at once
 * but leaves the destruction to the event loop.
 */
#include "platform/wx/HelpTip.h"

#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/textwrapper.h>

#include <algorithm>

namespace qm::platform::wx {

namespace {

constexpr int kMostTextWidth = 320;
constexpr int kMargin = 6;

// The text broken into lines no wider than kMostTextWidth.
class Wrapper : public wxTextWrapper {
public:
    // lines_ is never emptied, so each text needs a fresh Wrapper.
    wxString Wrap(wxWindow* window, const wxString& text) {
        wxTextWrapper::Wrap(window, text, kMostTextWidth);
        return lines_;
    }

protected:
    void OnOutputLine(const wxString& line) override { lines_ += line; }
    void OnNewLine() override { lines_ += '\n'; }

private:
    wxString lines_;
};

}  // namespace

HelpTip::HelpTip(wxWindow* owner, const wxString& text, wxPoint centre, HelpTip** self)
    : wxPopupWindow(owner, wxBORDER_SIMPLE), text_(text), self_(self) {
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK));
    SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
    // Wrapping measures with the window's font, so SetFont has to come first.
    wrapped_ = Wrapper().Wrap(this, text_);
    wxCoord width = 0;
    wxCoord height = 0;
    wxClientDC(this).GetMultiLineTextExtent(wrapped_, &width, &height);
    SetClientSize(width + 2 * kMargin, height + 2 * kMargin);
    // Centred on the point, but wholly on the screen.
    const wxSize size = GetSize();
    const int display = wxDisplay::GetFromPoint(centre);
    const wxRect screen =
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetGeometry();
    // On a screen 1920 wide, a tip of 300 centred at 1900 would start at 1750 and is moved back to
    // 1620. The max keeps the upper bound from falling below the lower one, which std::clamp
    // requires, when the tip is wider than the screen.
    const int x = std::clamp(centre.x - size.x / 2, screen.x,
                             std::max(screen.x, screen.GetRight() + 1 - size.x));
    const int y = std::clamp(centre.y - size.y / 2, screen.y,
                             std::max(screen.y, screen.GetBottom() + 1 - size.y));
    Move(x, y);
    Bind(wxEVT_PAINT, &HelpTip::OnPaint, this);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Dismiss(); });
    wxEvtHandler::AddFilter(this);
    Show();
}

HelpTip::~HelpTip() {
    wxEvtHandler::RemoveFilter(this);
    // After Dismiss the pointer is already cleared and may hold a newer tip by the time this one
    // is destroyed, so it must not be cleared again.
    if (!closing_ && self_ != nullptr) {
        *self_ = nullptr;
    }
}

void HelpTip::Dismiss() {
    if (closing_) {
        return;
    }
    closing_ = true;
    if (self_ != nullptr) {
        *self_ = nullptr;
    }
    Hide();
    // Maybe inside one of its own handlers.
    CallAfter([this] { Destroy(); });
}

int HelpTip::FilterEvent(wxEvent& event) {
    if (closing_) {
        return Event_Skip;
    }
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_CHAR_HOOK || type == wxEVT_KEY_DOWN) {
        Dismiss();
        return Event_Processed;
    }
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN) {
        // Unlike a key, the click goes on to whatever it hit.
        Dismiss();
    }
    return Event_Skip;
}

void HelpTip::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    dc.DrawText(wrapped_, kMargin, kMargin);
}

}  // namespace qm::platform::wx
