#pragma once

#include <string>
#include <vector>

namespace qm::gui::test {

// GLib's warnings and criticals (Gtk-WARNING, Gtk-CRITICAL and the like)
// fail the test that is running when they are logged: each is a fault of
// a widget's use or layout that the screen may not show. They still reach
// stderr. Installed once, before the toolkit starts.
void FailOnToolkitWarnings();
// Those logged while no test ran (at the start or the end).
std::vector<std::string> ToolkitWarningsOutsideTests();

}  // namespace qm::gui::test
