#pragma once

#include <string>
#include <string_view>

#include "platform/registry/RegTree.h"

// The registry's file form: REGEDIT4 text, so a person can read and edit it.
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\SOFTWARE\Penwright]
//   "name"="text with \\ and \" escaped"
//   @="the key's default value"
//   "count"=dword:0000000a
//   "raw"=hex:01,02,ff
//   "other"=hex(7):61,00,00
//
// A text value that holds a NUL, CR or LF, or lacks its terminating NUL, is
// written as hex(1) so that it reads back byte for byte.
namespace qm::platform {

struct RegParseError {
    int line = 0;  // 1-based
    std::string message;
};

// Fills `tree` (which should be empty) from `text`; false with `error` set
// at the first line that cannot be read. An empty text is an empty registry.
[[nodiscard]] bool ParseRegFile(std::string_view text, RegTree& tree, RegParseError& error);

std::string FormatRegFile(const RegTree& tree);

}  // namespace qm::platform
