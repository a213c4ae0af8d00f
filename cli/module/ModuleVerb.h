#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace qm::cli {

// `quillmark register` and `quillmark unregister`: run the add-in module's
// DllRegisterServer or DllUnregisterServer and add it to or remove it from
// the IDE's add-in list. `verb` is "register" or "unregister"; `program`
// is the executable's path (the module is looked for beside it).
int RunModuleVerb(const std::string& verb, const std::vector<std::string>& args,
                  const std::string& program, std::ostream& out, std::ostream& err);

// The add-in module's file: $QUILLMARK_MODULE, else Quillmark.so beside
// `program`.
std::string FindAddInModule(const std::string& program);

}  // namespace qm::cli
