#include "options/pages/CShtBugReport.h"

#include "options/bugreport/AddinDescription.h"
#include "options/bugreport/SendReport.h"
#include "options/update/ProductAddresses.h"
#include "platform/win/DataExchange.h"

namespace qm::options {

using namespace platform;

CShtBugReport::CShtBugReport(SettingsStore* store, std::vector<std::string> addins)
    : CHHPropPage(kTemplate, kHelpId),
      SettingsSection(Keys::kUpdatePage, store),
      addins_(std::move(addins)) {
    useControlId = 1;
    SetCaption("Bug Report");
    if (store != nullptr) {
        logging = ReadSettingInt(StoredText(*store, Keys::kActiveLog));
    }
}

void CShtBugReport::LoadSettings() {
    if (Store() != nullptr) {
        logging = GetInt(Keys::kActiveLog);
    }
}

void CShtBugReport::SaveSettings() {
    if (Store() != nullptr) {
        SetInt(Keys::kActiveLog, logging);
    }
}

void CShtBugReport::DoDataExchange(DataExchange& dx) {
    DDX_Text(dx, kTitleEdit, title);
    DDX_Text(dx, kDescriptionEdit, description);
    DDV_MaxChars(dx, description, 2048);
    DDX_Check(dx, kLoggingCheck, logging);
}

bool CShtBugReport::OnInitDialog() {
    CHHPropPage::OnInitDialog();
    description = InstalledAddinsDescription(addins_);
    LoadSettings();
    // Goes last, so that the controls show both the generated description and the stored switch.
    UpdateData(false);
    return true;
}

void CShtBugReport::OnDestroy() {
    UpdateDataQuietly();  // a refused value is not stored, and no box shows as the page goes
    SaveSettings();
    CHHPropPage::OnDestroy();
}

bool CShtBugReport::OnCommand(int id, unsigned code) {
    if (id != kSendButton) {
        return CHHPropPage::OnCommand(id, code);
    }
    // When the exchange fails nothing is sent, but the command still counts as handled.
    if (!UpdateData(true)) {
        return true;
    }
    ProductAddresses addresses =
        Store() != nullptr ? ReadProductAddresses(*Store()) : DefaultProductAddresses();
    SendBugReport(addresses.supportMail, title, description, shellReport);
    return true;
}

}  // namespace qm::options
