#pragma once

#include <string>
#include <vector>

#include "help/CHHPropPage.h"
#include "options/settings/SettingsSection.h"
#include "platform/shell/Shell.h"

namespace qm::options {

// "Bug Report": a form that opens a mail to the support address with the
// desktop's mail program, and the switch of the log file.
class CShtBugReport : public help::CHHPropPage, public SettingsSection {
public:
    static constexpr int kTemplate = 107;
    static constexpr help::HelpId kHelpId = 0x30000002;
    static constexpr const char* kRuntimeClass = "CShtBugReport";
    enum : int {
        kDescriptionEdit = 218,
        kLoggingCheck = 250,
        kSendButton = 262,
        kTitleEdit = 272,
    };

    // `addins`: the registration names of the IDE's enabled add-ins.
    CShtBugReport(SettingsStore* store, std::vector<std::string> addins);

    const char* RuntimeClassName() const override { return kRuntimeClass; }
    void LoadSettings() override;
    void SaveSettings() override;

    std::string title;
    std::string description;
    // Read from the store at construction as well, so that a sheet closed
    // without this page ever shown leaves the log as it is.
    int logging = 0;
    // Hears how opening the mail ended (a failure is not shown).
    platform::ShellOpenDone shellReport;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, unsigned code) override;
    void OnDestroy() override;
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    std::vector<std::string> addins_;
};

}  // namespace qm::options
