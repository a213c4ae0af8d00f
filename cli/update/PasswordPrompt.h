#pragma once

#include <cstddef>
#include <istream>
#include <ostream>

#include "options/update/Password.h"
#include "platform/status/Status.h"

namespace qm::cli {

// The longest password read; a longer line is refused, not read on.
inline constexpr std::size_t kMaxPasswordBytes = 4096;

// One line of `in` as a password (the line end dropped). On a terminal the
// prompt goes to `err` and the typing is not echoed; the echo comes back
// however the prompt ends, also when the process is ended by a signal at
// it (Ctrl-C). An empty line or the end of the input is an empty password,
// as when the dialog is cancelled; a line longer than kMaxPasswordBytes is
// refused.
StatusOr<options::Password> ReadPassword(std::istream& in, std::ostream& err, bool terminal);

}  // namespace qm::cli
