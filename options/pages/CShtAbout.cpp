/*
 * Fills the add-in list box, when the page opens, with the short form of each name given at
 * construction; if the control is missing, the page opens without it.
 */
#include "options/pages/CShtAbout.h"

#include "options/bugreport/AddinDescription.h"
#include "platform/win/ListBox.h"

namespace qm::options {

CShtAbout::CShtAbout(std::vector<std::string> addins)
    : CHHPropPage(kTemplate, kHelpId), addins_(std::move(addins)) {
    useControlId = 1;
    SetCaption("About");
}

bool CShtAbout::OnInitDialog() {
    CHHPropPage::OnInitDialog();
    if (auto* list = Item<platform::ListBox>(kAddinList)) {
        for (const std::string& name : addins_) {
            list->AddString(AddinShortName(name));
        }
    }
    return true;
}

}  // namespace qm::options
