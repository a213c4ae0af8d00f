/*
 * Carries out the IDE's named editor commands on Code::Blocks' editors. RunEditorCommand's result
 * says whether the name is known, not whether anything was done, and CbApplication relies on that
 * to decide if its command registry should try the name. Tabify and untabify share
 * TabifySelection, which converts line by line.
 */
#include "cbhost/EditorCommands.h"

#include <cbeditor.h>
#include <cbstyledtextctrl.h>
#include <editormanager.h>
#include <manager.h>

#include <string>

#include "host/standin/ide/TextDocument.h"

namespace qm::cbhost {

namespace {

constexpr int kTabWidth = host::standin::TextDocument::kTabWidth;

}  // namespace

void TabifySelection(cbStyledTextCtrl& control, bool toTabs) {
    const int start = control.GetSelectionStart();
    const int end = control.GetSelectionEnd();
    const int first = control.LineFromPosition(start);
    int last = control.LineFromPosition(end);
    if (end > start && last > first && control.PositionFromLine(last) == end) {
        --last;  // a selection up to a line's start leaves that line alone
    }
    control.BeginUndoAction();
    // Line numbers stay valid throughout because only leading white space changes, but character
    // positions move with each replacement, so from and to are read again for every line.
    for (int line = first; line <= last; ++line) {
        const int from = control.PositionFromLine(line);
        const int to = control.GetLineEndPosition(line);
        const std::string text(control.GetTextRange(from, to).utf8_str());
        const std::string converted =
            host::standin::ConvertLeadingWhiteSpace(text, toTabs, kTabWidth);
        // Lines that already have the wanted form are not replaced, so converting a selection that
        // needs no change does not modify the document.
        if (converted != text) {
            control.SetTargetStart(from);
            control.SetTargetEnd(to);
            control.ReplaceTarget(wxString::FromUTF8(converted.c_str()));
        }
    }
    control.EndUndoAction();
}

bool RunEditorCommand(std::u16string_view command, const std::function<void()>& activateOutput) {
    EditorManager* editors = Manager::Get()->GetEditorManager();
    if (command == u"ActivateOutputWindow") {
        if (activateOutput) {
            activateOutput();
        }
    } else if (command == u"FileSaveAll") {
        editors->SaveAll();
    } else if (command == u"WindowCloseAll") {
        editors->CloseAll();
    } else if (command == u"SelectAll" || command == u"SelectionTabify" ||
               command == u"SelectionUntabify" || command == u"FileSave" ||
               command == u"FileClose") {
        cbEditor* active = editors->GetBuiltinActiveEditor();
        // The command is known even though there is nothing to act on. Returning false would send
        // it on to the command registry.
        if (active == nullptr) {
            return true;
        }
        if (command == u"SelectAll") {
            active->GetControl()->SelectAll();
        } else if (command == u"SelectionTabify" || command == u"SelectionUntabify") {
            TabifySelection(*active->GetControl(), command == u"SelectionTabify");
        } else if (command == u"FileSave") {
            // An unchanged editor is not written, as the IDE's FileSave.
            if (active->GetModified()) {
                active->Save();
            }
        } else {
            editors->Close(active);
        }
    } else {
        return false;
    }
    return true;
}

}  // namespace qm::cbhost
