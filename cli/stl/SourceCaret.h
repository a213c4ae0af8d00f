#pragma once

#include <string>

#include "host/standin/ide/Application.h"

namespace qm::cli {

// Puts the expression where the viewer command looks for it: the caret on
// NAME in the stopped source line when the line holds it as a whole
// identifier, else NAME as the selection of a scratch document (its file
// is gone again with this object).
class SourceCaret {
public:
    SourceCaret() = default;
    ~SourceCaret();
    SourceCaret(const SourceCaret&) = delete;
    SourceCaret& operator=(const SourceCaret&) = delete;

    // `file` may be empty (no source known). False when even the scratch
    // document cannot be made.
    bool Place(host::standin::Application& application, const std::string& file, int line,
               const std::string& name);
    // Whether the caret went onto the source line.
    bool OnSource() const { return onSource_; }

private:
    std::string scratchDir_;
    bool onSource_ = false;
};

}  // namespace qm::cli
