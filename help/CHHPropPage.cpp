/*
 * Puts context help ahead of PropertyPage's own message handling and ties the page's has-help flag
 * to its help id.
 */
#include "help/CHHPropPage.h"

namespace qm::help {

CHHPropPage::CHHPropPage(int templateId, HelpId help) : PropertyPage(templateId) {
    SetHelpId(help);
}

void CHHPropPage::SetHelpId(HelpId help) {
    // Assigning helpId directly leaves the flag as it was.
    helpId = help;
    SetHasHelpFlag(help != kNoHelpId);
}

platform::LRESULT CHHPropPage::WindowProc(platform::UINT message, platform::WPARAM wParam,
                                          platform::LPARAM lParam) {
    platform::LRESULT result = 0;
    if (HandleHelpMessage(Handle(), message, wParam, lParam, result)) {
        return result;
    }
    return PropertyPage::WindowProc(message, wParam, lParam);
}

}  // namespace qm::help
