#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/COutputJob.h"
#include "engine/FindingColumn.h"
#include "platform/status/Status.h"

namespace qm::cli {

// What `quillmark view` was asked on its command line.
struct ViewOptions {
    std::string workspace;  // the demo workspace when none is given
    std::optional<std::string> keyword;
    std::optional<std::string> active;
    bool activeOnly = false;
    std::vector<engine::FindingColumn> sortKeys;
    std::optional<std::uint32_t> parseTimeMs;
    bool storedLimits = false;
    std::string registry;
    engine::FindingListing::Format format = engine::FindingListing::Format::Msvc;
    bool quiet = false;
    bool help = false;
};

// The words after "view"; fails with what is wrong with them.
StatusOr<ViewOptions> ParseViewOptions(const std::vector<std::string>& args);

}  // namespace qm::cli
