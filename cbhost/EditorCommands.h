#pragma once

#include <functional>
#include <string_view>

class cbStyledTextCtrl;

namespace qm::cbhost {

// The IDE's editor commands the add-in sends (SelectAll, SelectionTabify,
// SelectionUntabify, FileSave, FileClose, FileSaveAll, WindowCloseAll,
// ActivateOutputWindow) done on Code::Blocks' editors; false for any other
// name. The editor commands act on the active editor and do nothing
// without one; `activateOutput` brings the Output window forward.
bool RunEditorCommand(std::u16string_view command, const std::function<void()>& activateOutput);

// The leading white space of every line the selection touches to tabs
// (and the spaces left over) or to spaces only, tab stops every 4 columns,
// as the IDE's own SelectionTabify and SelectionUntabify; nothing else of
// a line changes. One undo step.
void TabifySelection(cbStyledTextCtrl& control, bool toTabs);

}  // namespace qm::cbhost
