/*
 * Renders a dialog's visible controls as plain text, with controls of nearly the same height on
 * one line. PrintDialog takes the child windows in their own order, without sorting them; Describe
 * turns each into a Part, and the parts collect in `row` until a control starts a new one. Lists,
 * trees and multi-line edits add lines of their own under the row. A row is written only when it
 * is complete, because its joined text has to come before those lines.
 */
#include "cli/options/PagePrinter.h"

#include <string>
#include <vector>

#include "platform/win/Button.h"
#include "platform/win/Edit.h"
#include "platform/win/Geometry.h"
#include "platform/win/ListBox.h"
#include "platform/win/Static.h"
#include "platform/win/TreeView.h"
#include "platform/win/UpDown.h"

namespace qm::cli {

using namespace platform;

namespace {

// A label as it is read: "&" marks the next letter, "&&" is one "&".
std::string Readable(const std::string& text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "&Add" reads "Add" and "Fish && Chips" reads "Fish & Chips". A single "&" at the very
        // end stays, as no letter follows it.
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
        }
        plain.push_back(text[i]);
    }
    return plain;
}

// One control's share of the output. `top` decides which row it joins; a part with neither text
// nor lines is dropped.
struct Part {
    int top = 0;
    std::string text;                // on the row
    std::vector<std::string> below;  // lines under the row
};

// Writes each parent before its children, two spaces deeper per level. The mark comes before the
// indent, so the stars of selected items line up: at depth 1 a selected item reads "*   Name".
void AddTree(const TreeView& tree, HTREEITEM parent, int depth, std::vector<std::string>& lines) {
    for (HTREEITEM item : tree.GetChildren(parent)) {
        std::string mark = item == tree.GetSelectedItem() ? "* " : "  ";
        lines.push_back(mark + std::string(static_cast<std::size_t>(2 * depth), ' ') +
                        tree.GetItemText(item));
        AddTree(tree, item, depth + 1, lines);
    }
}

// What one control shows; false for what a reader does not see.
bool Describe(Window& control, Part& part) {
    part.top = control.State().rect.top;
    if (auto* button = dynamic_cast<Button*>(&control)) {
        DWORD kind = button->Kind();
        std::string text = Readable(button->Text());
        if (kind == BS_GROUPBOX) {
            part.text = "-- " + text + " --";
        } else if (kind == BS_AUTOCHECKBOX) {
            part.text = (button->GetCheck() == BST_CHECKED ? "[x] " : "[ ] ") + text;
        } else if (kind == BS_AUTORADIOBUTTON) {
            part.text = (button->GetCheck() == BST_CHECKED ? "(o) " : "( ) ") + text;
        } else if (!text.empty() && (text.front() == '<' || text.back() == '>')) {
            part.text = "< " + text + " >";  // "<>>" would not read as a button
        } else {
            part.text = "<" + text + ">";
        }
    } else if (auto* edit = dynamic_cast<Edit*>(&control)) {
        std::string text = edit->DisplayText();
        if (edit->IsMultiLine()) {
            // The row gets only a placeholder, and the text itself goes into the lines below.
            part.text = text.empty() ? "[]" : "[...]";
            std::size_t start = 0;
            // "a\r\nb" gives the lines "a" and "b". `start` may equal the size, so text ending in
            // a line break gives one more, empty line; empty text gives none.
            while (start <= text.size() && !text.empty()) {
                std::size_t end = text.find('\n', start);
                std::string line = text.substr(start, end == std::string::npos ? end : end - start);
                if (!line.empty() && line.back() == '\r') {
                    line.pop_back();
                }
                part.below.push_back("  | " + line);
                if (end == std::string::npos) {
                    break;
                }
                start = end + 1;
            }
        } else {
            part.text = "[" + text + "]";
        }
    } else if (auto* list = dynamic_cast<ListBox*>(&control)) {
        // A filled list puts nothing on the row and shows only its items below.
        part.text = list->GetCount() == 0 ? "(empty list)" : "";
        for (int i = 0; i < list->GetCount(); ++i) {
            // A multiple-selection list is asked about each item, a single-selection list for its
            // one current index.
            bool selected = list->IsMultiple() ? list->GetSel(i) : list->GetCurSel() == i;
            part.below.push_back(std::string(selected ? "  * " : "    ") + list->GetText(i));
        }
    } else if (auto* tree = dynamic_cast<TreeView*>(&control)) {
        part.text = tree->GetCount() == 0 ? "(empty tree)" : "";
        AddTree(*tree, TVI_ROOT, 0, part.below);
        // Shifts the finished tree lines two columns to the right, so their marks stand where
        // those of a list do.
        for (std::string& line : part.below) {
            line = "  " + line;
        }
    } else if (auto* label = dynamic_cast<Static*>(&control)) {
        if (label->IsPicture()) {
            return false;
        }
        part.text = Readable(label->Text());
    } else if (dynamic_cast<UpDown*>(&control) != nullptr) {
        return false;  // its buddy shows the number
    } else {
        part.text = Readable(control.Text());
    }
    // The mark needs text on the row to follow, so a list or tree with items does not get one.
    if (!IsWindowEnabled(control.Handle()) && !part.text.empty()) {
        part.text += " (disabled)";
    }
    return !part.text.empty() || !part.below.empty();
}

}  // namespace

void PrintDialog(HWND dialog, std::ostream& out) {
    // Holds the window while its children are read; a handle whose window is gone prints nothing.
    auto window = dialog.Lock();
    if (!window) {
        return;
    }
    // Controls whose tops are this close stand on one row.
    constexpr int kRowSlack = 5;
    std::vector<Part> row;
    // Writes the texts of the row, two spaces apart, then the lines below of each part, and
    // empties the row. On an empty row it writes nothing.
    auto flush = [&] {
        std::string line;
        for (const Part& part : row) {
            if (part.text.empty()) {
                continue;
            }
            line += (line.empty() ? "" : "  ") + part.text;
        }
        if (!line.empty()) {
            out << line << "\n";
        }
        for (const Part& part : row) {
            for (const std::string& below : part.below) {
                out << below << "\n";
            }
        }
        row.clear();
    };
    for (const auto& child : window->Children()) {
        if (!child->Visible()) {
            continue;
        }
        Part part;
        if (!Describe(*child, part)) {
            continue;
        }
        // The distance is taken from the first control of the row, so small steps cannot add up:
        // with tops 10, 14 and 18, the second joins (4) but the third starts a new row (8). A part
        // with lines below also closes its row, otherwise the next control's text would be printed
        // above those lines.
        if (!row.empty() &&
            (part.top - row.front().top > kRowSlack || part.top - row.front().top < -kRowSlack ||
             !row.back().below.empty())) {
            flush();
        }
        row.push_back(std::move(part));
    }
    // The loop writes a row only when the next one begins, so the last is still waiting here.
    flush();
}

}  // namespace qm::cli
