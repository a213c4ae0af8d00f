#pragma once

#include <wx/window.h>

namespace qm::gui {

// Makes the toolkit's window of a top-level frame before it is shown.
// wxGTK otherwise holds the first show back until the window manager has
// told the frame's border size, and some managers (openbox) size the frame
// to a few pixels meanwhile: the children are laid out at that size, the
// splitters keep it, and GTK complains of negative widths.
void RealizeBeforeShow(wxWindow& frame);

}  // namespace qm::gui

#include <wx/gdicmn.h>
#include <wx/toolbar.h>

namespace qm::gui {

// The screen rectangle of the toolbar's tool at `position` (from 0); empty
// when the toolkit does not show it.
wxRect ToolScreenRect(wxToolBar& toolbar, int position);

}  // namespace qm::gui

namespace qm::gui {

// Whether the X display `name` can be opened: GTK ends the process with a
// trap when it cannot, so the command asks first.
bool CanOpenDisplay(const char* name);

}  // namespace qm::gui

namespace qm::gui {

// Keeps the scroll bars of a scrolled widget (a list box) drawn beside its
// content: GTK's overlay bars show only while the pointer moves over the
// list, so a list longer than its pane looked complete with its last row cut.
void KeepScrollBarsShown(wxWindow& scrolled);

}  // namespace qm::gui
