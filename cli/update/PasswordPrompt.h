#pragma once

#include <istream>
#include <ostream>

#include "options/update/Password.h"

namespace qm::cli {

// One line of `in` as a password (the line end dropped). On a terminal the
// prompt goes to `err` and the typing is not echoed. An empty line or the
// end of the input is an empty password, as when the dialog is cancelled.
options::Password ReadPassword(std::istream& in, std::ostream& err, bool terminal);

}  // namespace qm::cli
