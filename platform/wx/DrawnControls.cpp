/*
 * Draws two small controls, a row of tabs and a pair of up and down arrows, and turns clicks on
 * them into callbacks. Painting and hit testing share their geometry: a click on the strip is
 * looked up with the same TabRect that OnPaint draws from, and both go back to Fit, which works
 * from the current labels, font and width. A click on a tab does not move the selection itself;
 * the strip shows another tab as selected once SetSelection is called.
 */
#include "platform/wx/DrawnControls.h"

#include <wx/dcbuffer.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>

namespace qm::platform::wx {

TabStrip::TabStrip(wxWindow* parent, std::function<void(int)> clicked)
    : wxWindow(parent, wxID_ANY), clicked_(std::move(clicked)) {
    // wxAutoBufferedPaintDC needs this style, which also keeps the system from erasing the
    // background before each paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &TabStrip::OnPaint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        Refresh();  // the tabs fit the width anew
    });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        for (int i = 0; i < GetTabCount(); ++i) {
            if (TabRect(i).Contains(event.GetPosition()) && clicked_) {
                clicked_(i);
                return;
            }
        }
    });
}

void TabStrip::SetTabs(const std::vector<wxString>& labels) {
    if (labels != labels_) {
        labels_ = labels;
        Refresh();
    }
}

void TabStrip::SetSelection(int index) {
    if (index != selected_) {
        selected_ = index;
        Refresh();
    }
}

TabStrip::Fitted TabStrip::Fit() const {
    // A tab is its label and a margin; the margins shrink so every tab fits
    // the strip's width, and below the least margin the labels' font does.
    constexpr int kMostMargin = 20;
    constexpr int kLeastMargin = 8;
    Fitted fitted{{}, GetFont()};
    const int count = GetTabCount();
    const int room = GetClientSize().x;
    // Each call starts the widths afresh, so they belong to the last font tried. The font is
    // passed to GetTextExtent and the window's own stays as it is.
    auto measure = [&](const wxFont& font) {
        fitted.widths.clear();
        int total = 0;
        for (const wxString& label : labels_) {
            int width = 0;
            int height = 0;
            GetTextExtent(label, &width, &height, nullptr, nullptr, &font);
            fitted.widths.push_back(width);
            total += fitted.widths.back();
        }
        return total;
    };
    int text = measure(fitted.font);
    // Three labels of 60 pixels need 180 + 3 * 8 = 204: a strip 210 wide keeps the font, one 200
    // wide takes a point off and measures again. At 6 points the shrinking stops, even if the tabs
    // are still too wide.
    while (count > 0 && text + kLeastMargin * count > room && fitted.font.GetPointSize() > 6) {
        fitted.font.SetPointSize(fitted.font.GetPointSize() - 1);
        text = measure(fitted.font);
    }
    // With 180 pixels of text in three tabs, a room of 210 gives each a margin of 10, and 300
    // would give 40, cut to 20. The count is tested first because an empty strip would divide by
    // zero.
    const int margin =
        count > 0 ? std::clamp((room - text) / count, kLeastMargin, kMostMargin) : kMostMargin;
    for (int& width : fitted.widths) {
        width += margin;
    }
    return fitted;
}

wxRect TabStrip::TabRect(int index) const {
    const std::vector<int> widths = Fit().widths;
    int x = 0;
    for (int i = 0; i < GetTabCount(); ++i) {
        const int width = widths[static_cast<std::size_t>(i)];
        if (i == index) {
            return wxRect(x, 0, width, GetClientSize().y);
        }
        x += width;
    }
    return wxRect();
}

void TabStrip::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    const Fitted fitted = Fit();
    dc.SetFont(fitted.font);
    const int height = GetClientSize().y;
    dc.SetPen(wxPen(shadow));
    dc.DrawLine(0, height - 1, GetClientSize().x, height - 1);
    for (int i = 0; i < GetTabCount(); ++i) {
        wxRect tab = TabRect(i);
        const bool selected = i == selected_;
        if (!selected) {
            tab.y += 2;
            tab.height -= 2;
        }
        dc.SetBrush(
            wxBrush(selected ? GetParent()->GetBackgroundColour() : face.ChangeLightness(92)));
        dc.SetPen(wxPen(shadow));
        // The extra pixel puts the bottom border just outside the strip, so each tab looks open
        // below. In a strip 24 high the border falls on row 24, and the fill covers the line drawn
        // on row 23, which stays visible only beside the tabs.
        dc.DrawRectangle(tab.x, tab.y, tab.width, tab.height + 1);
        dc.SetTextForeground(GetForegroundColour());
        const wxSize text = dc.GetTextExtent(labels_[static_cast<std::size_t>(i)]);
        dc.DrawText(labels_[static_cast<std::size_t>(i)], tab.x + (tab.width - text.x) / 2,
                    tab.y + (tab.height - text.y) / 2);
    }
}

SpinArrows::SpinArrows(wxWindow* parent, std::function<void(int)> spun)
    : wxWindow(parent, wxID_ANY), spun_(std::move(spun)) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &SpinArrows::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        if (spun_) {
            // The same split as in OnPaint: at a height of 21, rows 0 to 9 step up and rows 10 to
            // 20 step down.
            spun_(event.GetPosition().y < GetClientSize().y / 2 ? 1 : -1);
        }
    });
}

wxSize SpinArrows::ArrowSize() const {
    // Inside a half's button edges (about 3 pixels a side), twice as wide
    // as high, never below a size the eye makes out.
    const wxSize size = GetClientSize();
    const int half = size.y / 2;
    // A control of 16 by 20 has halves of 10, so the width is min(10, 2 * 5) = 10 and the height
    // 5. At 12 by 12 the least sizes apply: 6 by 3.
    const int width = std::max(6, std::min(size.x - 6, 2 * (half - 5)));
    return wxSize(width, std::max(3, width / 2));
}

void SpinArrows::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    const int half = size.y / 2;
    wxRendererNative& renderer = wxRendererNative::Get();
    const int flags = IsEnabled() ? 0 : static_cast<int>(wxCONTROL_DISABLED);
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    renderer.DrawPushButton(this, dc, wxRect(0, 0, size.x, half), flags);
    renderer.DrawPushButton(this, dc, wxRect(0, half, size.x, size.y - half), flags);
    dc.SetBrush(wxBrush(IsEnabled() ? GetForegroundColour() : *wxLIGHT_GREY));
    dc.SetPen(*wxTRANSPARENT_PEN);
    const int cx = size.x / 2;
    const wxSize arrow = ArrowSize();
    const int a = arrow.x / 2;
    const int h = arrow.y;
    // The two triangles mirror each other. For 16 by 20, with an arrow of 10 by 5, the upper one
    // has its base at y 7 and its tip at 2, the lower one its base at 13 and its tip at 18.
    const wxPoint up[] = {
        {cx - a, half / 2 + h / 2}, {cx + a, half / 2 + h / 2}, {cx, half / 2 - (h - h / 2)}};
    const wxPoint down[] = {{cx - a, half + half / 2 - h / 2},
                            {cx + a, half + half / 2 - h / 2},
                            {cx, half + half / 2 + (h - h / 2)}};
    dc.DrawPolygon(3, up);
    dc.DrawPolygon(3, down);
}

}  // namespace qm::platform::wx
