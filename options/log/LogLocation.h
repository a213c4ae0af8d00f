#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "options/log/Logger.h"

namespace qm::options {

inline constexpr std::size_t kDefaultLogBufferSize = 8192;

// The log file: $QUILLMARK_LOG, else $XDG_STATE_HOME/quillmark/quillmark.log,
// else ~/.local/state/quillmark/quillmark.log.
std::string DefaultLogPath();

// A Logger on the default log file and buffer, with the values every
// creation in the add-in uses; null when the file cannot be opened.
std::unique_ptr<Logger> CreateDefaultLogger();

}  // namespace qm::options
