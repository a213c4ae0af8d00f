/*
 * Keeps the add-ins' commands, toolbar buttons and dispatches in three containers joined by the
 * add-in's cookie, and runs a command by its name. Execution goes from the name to the command,
 * from its cookie to the add-in's dispatch, and from there to the method. AddCommand accepts a
 * cookie that has no info yet, so SetAddInInfo must come before execution, not before adding.
 */
#include "host/standin/ide/CommandRegistry.h"

#include <algorithm>

namespace qm::host::standin {

using namespace platform;

namespace {

// Empty parts are kept, since a text's position gives its meaning: "Run\n\nHelp" gives "Run", ""
// and "Help", and an empty text gives one empty part.
std::vector<std::u16string> SplitLines(std::u16string_view text) {
    std::vector<std::u16string> parts;
    std::size_t start = 0;
    while (true) {
        auto end = text.find(u'\n', start);
        parts.emplace_back(
            text.substr(start, end == std::u16string_view::npos ? end : end - start));
        if (end == std::u16string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

}  // namespace

void CommandRegistry::SetAddInInfo(std::int32_t cookie, AddInInfo info) {
    addIns_[cookie] = std::move(info);
}

bool CommandRegistry::AddCommand(std::u16string_view commandText, std::u16string_view method,
                                 std::int32_t bitmapIndex, std::int32_t cookie) {
    auto parts = SplitLines(commandText);
    // Pads missing texts with empty strings and drops lines past the fourth, so indexes 0 to 3
    // exist below.
    parts.resize(4);
    if (parts[0].empty() || Find(parts[0]) != nullptr) {
        return false;
    }
    commands_.push_back(
        {parts[0], parts[1], parts[2], parts[3], std::u16string(method), bitmapIndex, cookie});
    return true;
}

void CommandRegistry::AddButton(std::int32_t type, std::u16string_view command,
                                std::int32_t cookie) {
    if (std::any_of(buttons_.begin(), buttons_.end(),
                    [command](const auto& button) { return button.command == command; })) {
        return;  // one button a command: the kept one is there already
    }
    buttons_.push_back({type, std::u16string(command), cookie});
}

void CommandRegistry::RemoveAddIn(std::int32_t cookie) {
    std::erase_if(commands_, [cookie](const auto& command) { return command.cookie == cookie; });
    std::erase_if(buttons_, [cookie](const auto& button) { return button.cookie == cookie; });
    addIns_.erase(cookie);
}

// The pointer leads into the vector, so it must not be kept across AddCommand or RemoveAddIn.
const AddInCommand* CommandRegistry::Find(std::u16string_view name) const {
    auto it = std::find_if(commands_.begin(), commands_.end(),
                           [name](const auto& command) { return command.name == name; });
    return it == commands_.end() ? nullptr : &*it;
}

const AddInInfo* CommandRegistry::Info(std::int32_t cookie) const {
    auto it = addIns_.find(cookie);
    return it == addIns_.end() ? nullptr : &it->second;
}

HRESULT CommandRegistry::Execute(std::u16string_view name) const {
    const AddInCommand* command = Find(name);
    if (command == nullptr) {
        return DISP_E_UNKNOWNNAME;
    }
    const AddInInfo* info = Info(command->cookie);
    // A command can be listed before its add-in has given a dispatch; the name is known then, so
    // the error differs from that of an unknown one.
    if (info == nullptr || !info->commands) {
        return E_FAIL;
    }
    // Held for the call: the command may make the IDE drop its own reference.
    ComPtr<IDispatch> dispatch = info->commands;
    const char16_t* names[] = {command->method.c_str()};
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = dispatch->GetIDsOfNames(names, 1, &id);
    if (FAILED(hr)) {
        return hr;
    }
    DISPPARAMS none;
    Variant result;
    return dispatch->Invoke(id, DISPATCH_METHOD, &none, &result);
}

}  // namespace qm::host::standin
