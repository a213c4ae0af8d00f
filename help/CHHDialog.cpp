/*
 * Offers each message to the help handlers first: one that HandleHelpMessage takes ends there with
 * its result, and the rest go on to Dialog. The factory creates a dialog or page by class name,
 * with template id 0.
 */
#include "help/CHHDialog.h"

#include "help/CHHPropPage.h"

namespace qm::help {

CHHDialog::CHHDialog(int templateId, platform::HWND parent) : Dialog(templateId, parent) {}

platform::LRESULT CHHDialog::WindowProc(platform::UINT message, platform::WPARAM wParam,
                                        platform::LPARAM lParam) {
    platform::LRESULT result = 0;
    if (HandleHelpMessage(Handle(), message, wParam, lParam, result)) {
        return result;
    }
    return Dialog::WindowProc(message, wParam, lParam);
}

std::unique_ptr<platform::Dialog> CreateByRuntimeClass(const std::string& name) {
    if (name == CHHDialog::kRuntimeClass) {
        return std::make_unique<CHHDialog>();
    }
    if (name == CHHPropPage::kRuntimeClass) {
        return std::make_unique<CHHPropPage>();
    }
    return nullptr;
}

}  // namespace qm::help
