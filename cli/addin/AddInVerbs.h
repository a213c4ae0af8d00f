#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace qm::cli {

// `quillmark reparse WORKSPACE`: the add-in's Reparse, then its View with
// "Show &All..." (or --keyword's item), in the stand-in IDE; prints the
// Output window's "Macro" pane.
int RunReparseVerb(const std::vector<std::string>& args, const std::string& program,
                   std::ostream& out, std::ostream& err);

// `quillmark tabify WORKSPACE` and `quillmark untabify WORKSPACE`: the
// add-in's Tabify all or Untabify all on the workspace's files; prints the
// files that changed, names the ones it could not convert on `err`.
int RunTabifyVerb(const std::string& verb, const std::vector<std::string>& args,
                  const std::string& program, std::ostream& out, std::ostream& err);

const char* ReparseUsage();
const char* TabifyUsage();

}  // namespace qm::cli
