#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/status/Status.h"
#include "platform/win/WinTypes.h"

namespace qm::platform {

// One control of a dialog template. Position and size are in dialog units.
struct DialogItemTemplate {
    std::string kind;       // the template's word: button, edit, listview, ...
    std::string className;  // the Win32 class: Button, Edit, SysListView32, ...
    int id = -1;
    std::string text;
    int x = 0, y = 0, cx = 0, cy = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    int anchor = 0;  // AnchoredControl bits: 1 left, 2 right, 4 top, 8 bottom; 0 none
    int buddy = 0;   // an up-down control's buddy id
    int bitmap = 0;  // a picture's bitmap resource
    int line = 0;    // where it stands in its file
};

// A dialog resource: caption, styles, size in dialog units, font, controls
// in tab order.
struct DialogTemplate {
    int id = 0;
    std::string caption;
    int x = 0, y = 0, cx = 0, cy = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string fontFace = "MS Sans Serif";
    int fontSize = 8;
    std::vector<DialogItemTemplate> items;
    std::string file;

    const DialogItemTemplate* Find(int id) const;
};

// Reads the text form of a template (res/dialogs/*.dlg; the format is
// described at the top of DialogTemplate.cpp). A failure's reason reads
// "file:line: reason".
StatusOr<DialogTemplate> ParseDialogTemplate(std::string_view text, const std::string& file);

// Splits one line into words; a quoted word keeps its blanks and takes the
// escapes \" \\ \n \t. '#' outside quotes starts a comment. False when a
// quote is not closed.
bool SplitTemplateLine(std::string_view line, std::vector<std::string>& words,
                       std::vector<bool>& quoted);

}  // namespace qm::platform
