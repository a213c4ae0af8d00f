#pragma once

#include <string_view>

namespace qm::engine {

// An output window that also takes many lines at once: UTF-8, each ended by
// '\n'. A host offering it gets the listing in large blocks instead of one
// UTF-16 call per line (the command line writes them straight to its
// standard output).
class IBlockOutput {
public:
    virtual ~IBlockOutput() = default;
    // False when the lines could not be written.
    virtual bool PrintBlock(std::string_view lines) = 0;
};

}  // namespace qm::engine
