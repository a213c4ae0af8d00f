#pragma once

#include <string>
#include <vector>

#include "help/CHHPropPage.h"

namespace qm::options {

// "About": the add-in's version and the add-ins active in the IDE. It has
// no settings.
class CShtAbout : public help::CHHPropPage {
public:
    static constexpr int kTemplate = 106;
    static constexpr help::HelpId kHelpId = 0x30000001;
    static constexpr const char* kRuntimeClass = "CShtAbout";
    static constexpr int kVersionStatic = 278;
    static constexpr int kAddinList = 249;

    // `addins`: the registration names of the IDE's enabled add-ins.
    explicit CShtAbout(std::vector<std::string> addins);

    const char* RuntimeClassName() const override { return kRuntimeClass; }

protected:
    bool OnInitDialog() override;

private:
    std::vector<std::string> addins_;
};

}  // namespace qm::options
