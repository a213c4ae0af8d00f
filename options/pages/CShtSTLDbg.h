#pragma once

#include "help/CHHPropPage.h"
#include "options/placement/FontSetting.h"
#include "options/settings/SettingsSection.h"

namespace qm::options {

// "STL Debug": the options of the container viewer and the Find/Copy
// dialog, their history lengths, fonts and histories.
class CShtSTLDbg : public help::CHHPropPage, public SettingsSection {
public:
    static constexpr int kTemplate = 110;
    static constexpr help::HelpId kHelpId = 0x30000005;
    static constexpr const char* kRuntimeClass = "CShtSTLDbg";
    // These numbers must match the controls of the dialog template.
    enum : int {
        kAutoTypeCheck = 208,
        kClearViewerHistory = 210,
        kClearFindHistory = 211,
        kAutoExpandCheck = 229,
        kFindHistoryEdit = 234,
        kViewerHistoryEdit = 236,
        kViewerHistorySpin = 237,
        kExpandLabel = 242,
        kExpandSpin = 264,
        kExpandEdit = 265,
        kFindHistorySpin = 266,
        kViewerEscapesCheck = 270,
        kFindEscapesCheck = 271,
        kViewerFontButton = 287,
        kFindFontButton = 288,
    };

    explicit CShtSTLDbg(SettingsStore* store);

    const char* RuntimeClassName() const override { return kRuntimeClass; }
    void LoadSettings() override;
    void SaveSettings() override;

    // The switches are int because DDX_Check exchanges a check state; autoExpand counts as on when
    // it is not 0.
    int autoType = 0;
    int autoExpand = 0;
    int viewerEscapes = 0;
    int findEscapes = 0;
    // Checked against 0 to 1000; its controls are enabled only while autoExpand is on.
    int largestExpanded = 0;
    // Both history limits are checked against 0 to 50.
    int viewerHistory = 0;
    int findHistory = 0;
    // Not part of DoDataExchange: a font changes on loading or through its button.
    FontSetting viewerFont;
    FontSetting findFont;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, unsigned code) override;
    void OnDestroy() override;
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    void EnableExpandControls();
};

}  // namespace qm::options
