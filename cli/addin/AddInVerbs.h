#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace qm::cli {

// `quillmark reparse WORKSPACE`: the add-in's Reparse, then its View with
// "Show &All..." (or --keyword's item), in the stand-in IDE; prints the
// Output window's "Macro" pane. With `keepUntilExit` the stand-in IDE is
// handed there, its module still loaded, when a time limit passed: a
// process about to end need not wait for the thread the limit gave up on.
int RunReparseVerb(const std::vector<std::string>& args, const std::string& program,
                   std::ostream& out, std::ostream& err,
                   std::shared_ptr<void>* keepUntilExit = nullptr);

// `quillmark tabify WORKSPACE` and `quillmark untabify WORKSPACE`: the
// add-in's Tabify all or Untabify all on the workspace's files; prints the
// files that changed, names the ones it could not convert on `err`.
int RunTabifyVerb(const std::string& verb, const std::vector<std::string>& args,
                  const std::string& program, std::ostream& out, std::ostream& err);

const char* ReparseUsage();
const char* TabifyUsage();

}  // namespace qm::cli
