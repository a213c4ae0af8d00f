#pragma once

#include <string>

#include "help/CHHPropPage.h"
#include "help/ContextHelp.h"
#include "platform/win/PropertySheet.h"

namespace qm::help {

// The option sheet's base: its helpId goes to the pages that have none,
// and its window gets the caption's question-mark button.
class CHHPropSheet : public platform::PropertySheet {
public:
    static constexpr const char* kRuntimeClass = "CHHPropSheet";

    explicit CHHPropSheet(std::string caption, platform::HWND parent = platform::HWND());

    HelpId helpId = kNoHelpId;

    const char* RuntimeClassName() const { return kRuntimeClass; }
    // A page without a help id takes the sheet's; a page with one gets
    // the has-help flag.
    void AddPage(platform::PropertyPage* page) override;
    // Sets the has-help flags of the pages and the sheet, then runs.
    int DoModal() override;

protected:
    void OnInitDialog() override;
};

}  // namespace qm::help
