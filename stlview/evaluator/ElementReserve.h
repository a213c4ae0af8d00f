#pragma once

#include <algorithm>
#include <cstddef>

namespace qm::stlview {

// Room reserved for a walk's results. A size read from an uninitialised or
// corrupted container can be anything; reserving that much would fail, so
// beyond this bound the results grow as they come.
inline constexpr int kMaxReserve = 1 << 20;

inline std::size_t ReserveFor(int size) {
    return static_cast<std::size_t>(std::clamp(size, 0, kMaxReserve));
}

}  // namespace qm::stlview
