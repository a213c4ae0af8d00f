/*
 * Hands the sheet's help id down to pages that have none and sets the has-help flags before the
 * sheet runs. AddPage does this as a page joins and DoModal does it again, so a helpId given to
 * the sheet in between still reaches them. Pages that are not a CHHPropPage are added unchanged.
 */
#include "help/CHHPropSheet.h"

#include "platform/win/Geometry.h"
#include "platform/win/Styles.h"

namespace qm::help {

CHHPropSheet::CHHPropSheet(std::string caption, platform::HWND parent)
    : PropertySheet(std::move(caption), parent) {}

void CHHPropSheet::AddPage(platform::PropertyPage* page) {
    if (auto* help = dynamic_cast<CHHPropPage*>(page)) {
        if (help->helpId == kNoHelpId) {
            help->helpId = helpId;
            if (helpId != kNoHelpId) {
                help->SetHasHelpFlag(true);
            }
        } else {
            help->SetHasHelpFlag(true);
        }
    }
    PropertySheet::AddPage(page);
}

int CHHPropSheet::DoModal() {
    SetHasHelpFlag(false);
    for (int i = 0; i < GetPageCount(); ++i) {
        auto* page = dynamic_cast<CHHPropPage*>(GetPage(i));
        if (page == nullptr) {
            continue;
        }
        if (page->helpId == kNoHelpId) {
            page->helpId = helpId;
        }
        if (page->helpId != kNoHelpId) {
            page->SetHasHelpFlag(true);
            SetHasHelpFlag(true);
        }
    }
    return PropertySheet::DoModal();
}

void CHHPropSheet::OnInitDialog() {
    PropertySheet::OnInitDialog();
    platform::HWND self = Handle();
    // The new bit is added to the current extended style, so the other bits survive.
    platform::SetWindowLong(
        self, platform::GWL_EXSTYLE,
        platform::GetWindowLong(self, platform::GWL_EXSTYLE) | platform::WS_EX_CONTEXTHELP);
}

}  // namespace qm::help
