#pragma once

#include <memory>
#include <string>

#include "help/ContextHelpTarget.h"
#include "platform/win/Dialog.h"

namespace qm::help {

// The base of the add-in's dialogs: "What's This?" help on its controls
// (right click, F1, the caption's question mark) and its topic on the Help
// command.
class CHHDialog : public platform::Dialog, public ContextHelpTarget {
public:
    static constexpr const char* kRuntimeClass = "CHHDialog";

    explicit CHHDialog(int templateId = 0, platform::HWND parent = platform::HWND());

    virtual const char* RuntimeClassName() const { return kRuntimeClass; }
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;
};

// Dynamic creation by runtime class name ("CHHDialog", "CHHPropPage");
// null for any other name.
std::unique_ptr<platform::Dialog> CreateByRuntimeClass(const std::string& name);

}  // namespace qm::help
