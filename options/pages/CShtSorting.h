#pragma once

#include <string>
#include <vector>

#include "help/CHHPropPage.h"
#include "options/settings/SettingsSection.h"

namespace qm::options {

// "Sorting": the two time limits and the columns the output is ordered by.
class CShtSorting : public help::CHHPropPage, public SettingsSection {
public:
    static constexpr int kTemplate = 109;
    static constexpr help::HelpId kHelpId = 0x30000004;
    static constexpr const char* kRuntimeClass = "CShtSorting";
    static constexpr int kMinTime = 10000;
    static constexpr int kMaxTime = 100000;
    enum : int {
        kMoveAllRight = 202,
        kMoveRight = 203,
        kAvailableList = 204,
        kMoveAllLeft = 216,
        kMoveLeft = 217,
        kChosenList = 252,
        kParseTimeEdit = 253,
        kShowTimeEdit = 263,
        kParseTimeSpin = 282,
        kShowTimeSpin = 283,
    };

    explicit CShtSorting(SettingsStore* store);

    const char* RuntimeClassName() const override { return kRuntimeClass; }
    void LoadSettings() override;
    void SaveSettings() override;

    int parseTime = 10000;
    int showTime = 20000;
    std::vector<std::string> available;
    std::vector<std::string> chosen;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, unsigned code) override;
    void OnDestroy() override;
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    // The caret item of one list, or every selected one, to the end of the
    // other list and of its sequence.
    void MoveCaret(int fromList, int toList, std::vector<std::string>& from,
                   std::vector<std::string>& to);
    void MoveSelected(int fromList, int toList, std::vector<std::string>& from,
                      std::vector<std::string>& to);
    void SwapTimesWhenReversed();
};

}  // namespace qm::options
