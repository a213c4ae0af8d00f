#include "options/pages/CShtAbout.h"

#include "options/bugreport/AddinDescription.h"
#include "platform/win/Geometry.h"
#include "platform/win/ListBox.h"
#include "qm/Version.h"

namespace qm::options {

CShtAbout::CShtAbout(std::vector<std::string> addins)
    : CHHPropPage(kTemplate, kHelpId), addins_(std::move(addins)) {
    useControlId = 1;
    SetCaption("About");
}

bool CShtAbout::OnInitDialog() {
    CHHPropPage::OnInitDialog();
    static_cast<void>(  // the static is the template's: it is there
        platform::SetWindowText(GetDlgItem(kVersionStatic),
                                std::string("version ") + version::kText));
    if (auto* list = Item<platform::ListBox>(kAddinList)) {
        for (const std::string& name : addins_) {
            list->AddString(AddinShortName(name));
        }
    }
    return true;
}

}  // namespace qm::options
