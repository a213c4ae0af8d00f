#pragma once

#include <initializer_list>
#include <string>

#include "platform/win/Window.h"

// Small helpers the option pages share.
namespace qm::options {

// Enables or disables the children `ids` of `page`.
void EnableItems(platform::HWND page, std::initializer_list<int> ids, bool enable);
// The text of child `id` of `page`.
void SetItemText(platform::HWND page, int id, const std::string& text);

}  // namespace qm::options
