#pragma once

#include "platform/com/HResult.h"

namespace qm::addin {

class Commands;

// The popup's fixed item: the findings of every keyword.
inline constexpr int kShowAllCommand = 300;
// The first keyword's item; the others follow. Above every fixed item, so
// no count of keywords makes one collide with them.
inline constexpr int kFirstKeywordCommand = 1000;
inline constexpr int kViewMenuId = 122;

// The View command: offers the keywords in popup menu 122 and prints the
// chosen findings into the Output window through a new output job. S_FALSE
// when the popup is dismissed or the wait thread cannot be made.
platform::HRESULT RunViewCommand(Commands& commands);

// The Reparse command: discards the database; the next command parses.
platform::HRESULT RunReparseCommand(Commands& commands);

}  // namespace qm::addin
