#pragma once

namespace qm::cli {

// The help text of the view verb.
const char* ViewUsage();

}  // namespace qm::cli
