#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/com/Dispatch.h"

namespace qm::host::standin {

// One command an add-in added: its texts, the method of the add-in's
// command dispatch that runs it, and its toolbar glyph.
struct AddInCommand {
    std::u16string name;
    std::u16string buttonText;
    std::u16string statusText;
    std::u16string tooltip;
    std::u16string method;
    std::int32_t bitmapIndex = 0;
    std::int32_t cookie = 0;
};

struct CommandBarButton {
    std::int32_t type = 0;
    std::u16string command;
    std::int32_t cookie = 0;
};

// What an add-in told the IDE about itself.
struct AddInInfo {
    void* instance = nullptr;
    platform::ComPtr<platform::IDispatch> commands;
    std::int32_t bitmapMedium = 0;
    std::int32_t bitmapLarge = 0;
};

// The IDE's commands from add-ins, by name, in the order they were added,
// and the toolbar buttons made for them. The IDE's thread uses it.
class CommandRegistry {
public:
    void SetAddInInfo(std::int32_t cookie, AddInInfo info);
    // False when the name (the first line of `commandText`) is taken.
    bool AddCommand(std::u16string_view commandText, std::u16string_view method,
                    std::int32_t bitmapIndex, std::int32_t cookie);
    // One button a command: a second for the same command is not added.
    void AddButton(std::int32_t type, std::u16string_view command, std::int32_t cookie);
    // Forgets an add-in's commands, buttons and dispatch (at its unloading).
    void RemoveAddIn(std::int32_t cookie);

    const std::vector<AddInCommand>& Commands() const { return commands_; }
    const std::vector<CommandBarButton>& Buttons() const { return buttons_; }
    const AddInCommand* Find(std::u16string_view name) const;
    const AddInInfo* Info(std::int32_t cookie) const;

    // Invokes the command's method on its add-in's dispatch, found by name;
    // DISP_E_UNKNOWNNAME when no such command was added.
    platform::HRESULT Execute(std::u16string_view name) const;

private:
    std::vector<AddInCommand> commands_;
    std::vector<CommandBarButton> buttons_;
    std::map<std::int32_t, AddInInfo> addIns_;
};

}  // namespace qm::host::standin
