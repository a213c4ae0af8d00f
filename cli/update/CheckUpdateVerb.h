#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace qm::cli {

// `quillmark check-update [--beta] [--registry FILE] [--time-limit MS]`:
// asks the update server whether a newer release (or with --beta a newer
// beta) exists and answers the question No. `args` are the words after
// "check-update". When the stored settings ask for authentication the
// password is read from `in` (without echo when `terminal`). Returns the
// exit code: 0 answered, 1 no connection or unreadable settings, 2 usage
// error, 3 the time limit passed.
int RunCheckUpdateVerb(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                       std::ostream& err, bool terminal);

}  // namespace qm::cli
