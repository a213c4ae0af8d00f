#pragma once

#include "help/ContextHelpTarget.h"
#include "platform/win/PropertySheet.h"

namespace qm::help {

// The base of the option pages: the help of CHHDialog, and the page's
// has-help flag while its helpId is not -1.
class CHHPropPage : public platform::PropertyPage, public ContextHelpTarget {
public:
    static constexpr const char* kRuntimeClass = "CHHPropPage";

    explicit CHHPropPage(int templateId = 0, HelpId help = kNoHelpId);

    virtual const char* RuntimeClassName() const { return kRuntimeClass; }
    // Sets helpId and the has-help flag with it.
    void SetHelpId(HelpId help);
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;
};

}  // namespace qm::help
