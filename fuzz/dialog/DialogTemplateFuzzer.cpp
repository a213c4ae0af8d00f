// Input: the text of a dialog template file. A template either loads, and
// then its controls can be made, or is refused with "file:line: reason".
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/win/Dialog.h"
#include "platform/win/DialogTemplate.h"
#include "platform/win/Menu.h"

using qm::fuzz::Check;

namespace {

// Searching backwards from position 0 tests the prefix alone. In "fuzz.dlg:12: reason" the ':' is
// at 8 and the digit looked for at 9; the size test comes first so that index exists.
bool NamesFileAndLine(const std::string& error, const std::string& file) {
    return error.rfind(file + ":", 0) == 0 && error.size() > file.size() + 1 &&
           error[file.size() + 1] >= '0' && error[file.size() + 1] <= '9';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = qm::fuzz::Text(data, size);
    qm::StatusOr<qm::platform::DialogTemplate> dialog =
        qm::platform::ParseDialogTemplate(text, "fuzz.dlg");
    if (dialog) {
        std::set<int> ids;
        for (const auto& item : dialog->items) {
            // Several items may share the id -1; any other id must be new to the set, since insert
            // reports false for a duplicate.
            Check(item.id == -1 || ids.insert(item.id).second);
            Check(qm::platform::CreateTemplateControl(item) != nullptr);
        }
    } else {
        Check(NamesFileAndLine(dialog.status().Message(), "fuzz.dlg"));
    }
    // The same text goes to the menu parser whatever the dialog parser made of it, so one input
    // exercises both.
    qm::StatusOr<qm::platform::MenuResource> menu = qm::platform::ParseMenu(text, "fuzz.menu");
    if (!menu) {
        Check(NamesFileAndLine(menu.status().Message(), "fuzz.menu"));
    } else {
        Check(menu->menu != nullptr);
    }
    return 0;
}
