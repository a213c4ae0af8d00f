#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/CKeywordDatabase.h"
#include "help/CHHPropPage.h"
#include "options/settings/SettingsSection.h"

namespace qm::options {

// "Workspace": the parsed workspace as a tree of projects and files with
// its counts, and the switch that limits parsing to the active project.
class CShtWorkspace : public help::CHHPropPage, public SettingsSection {
public:
    static constexpr int kTemplate = 112;
    static constexpr help::HelpId kHelpId = 0x30000007;
    static constexpr const char* kRuntimeClass = "CShtWorkspace";
    static constexpr int kTreeBitmap = 102;
    static constexpr int kProjectImage = 0;
    static constexpr int kSourceImage = 1;
    static constexpr int kHeaderImage = 2;
    enum : int {
        kFileCount = 231,
        kFindingCount = 238,
        kFilePathEdit = 245,
        kProjectCount = 257,
        kTree = 258,
        kActiveOnlyCheck = 280,
    };

    // `database` may be absent; the page holds it while it lives.
    CShtWorkspace(SettingsStore* store, std::shared_ptr<engine::CKeywordDatabase> database);

    const char* RuntimeClassName() const override { return kRuntimeClass; }
    void LoadSettings() override;
    void SaveSettings() override;

    int activeOnly = 0;
    std::vector<std::string> paths;
    std::string filePath;
    int projectCount = 0;
    int fileCount = 0;
    int findingCount = 0;

protected:
    bool OnInitDialog() override;
    bool OnNotify(int id, platform::NMHDR& header, platform::LRESULT& result) override;
    void OnDestroy() override;
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    void FillTree();
    void ShowCounts();

    std::shared_ptr<engine::CKeywordDatabase> database_;
};

// The image of a file in the tree: a header when ".h" stands anywhere in
// its name.
int WorkspaceFileImage(const std::string& fileName);

}  // namespace qm::options
