#pragma once

#include <string>

#include "help/CHHPropPage.h"
#include "options/pages/KeywordList.h"
#include "options/settings/SettingsSection.h"

namespace qm::options {

// "Quill Keywords": the keywords searched for with their descriptions, and
// the file extensions.
class CShtKeywords : public help::CHHPropPage, public SettingsSection {
public:
    static constexpr int kTemplate = 108;
    static constexpr help::HelpId kHelpId = 0x30000003;
    static constexpr const char* kRuntimeClass = "CShtKeywords";
    static constexpr char kUniqueText[] = "Keyword must be unique. Please change keyword";
    // These numbers must match the controls of the dialog template.
    enum : int {
        kAddButton = 201,
        kApplyButton = 205,
        kCommentsEdit = 212,
        kDeleteButton = 215,
        kExtensionsEdit = 230,
        kKeywordList = 239,
        kKeywordEdit = 240,
    };

    explicit CShtKeywords(SettingsStore* store);

    const char* RuntimeClassName() const override { return kRuntimeClass; }
    void LoadSettings() override;
    void SaveSettings() override;

    KeywordList entries;
    std::string extensions;
    // Edit contents, at most 255 characters each; they become an entry through OnAdd or OnApply.
    std::string keywordText;
    std::string descriptionText;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, unsigned code) override;
    void OnDestroy() override;
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    void FillList();
    // Members to controls without the page taking the edits' changes as
    // the user's.
    void ShowMembers();
    int Selected() const;
    void OnSelectionChange();
    void OnAdd();
    void OnApply();
    void OnDelete();

    // True only while ShowMembers writes to the controls.
    bool showing_ = false;
};

}  // namespace qm::options
