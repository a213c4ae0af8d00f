#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/status/Status.h"

namespace qm::platform {

// Whether a module file may be loaded into this process, checked before any
// of its code runs (loading runs its constructors):
// - the path is absolute; it is resolved to its canonical form, which is
//   what is checked and loaded;
// - the file is a regular file, and it and every folder above it belong to
//   root or to this user and are not writable by group or others (as ssh
//   asks of its keys); a folder writable by all with the sticky bit (/tmp)
//   passes, since nobody but an entry's owner can replace that entry, and
//   the entries below it are checked in turn;
// - the file is a complete ELF shared object of this process's kind whose
//   dynamic symbol table defines every name of `entryPoints`.
// Returns the canonical path, or why the file is refused. LoadModule
// (DynLib.h) loads only what this accepts.
StatusOr<std::string> CheckModuleFile(const std::string& path,
                                      std::span<const std::string_view> entryPoints = {});

}  // namespace qm::platform
