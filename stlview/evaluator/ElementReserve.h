#pragma once

#include <algorithm>
#include <cstddef>

namespace qm::stlview {

// Room reserved for a walk's results: the range asked for, up to a bound
// beyond which the results grow as they come.
inline constexpr int kMaxReserve = 1 << 20;

inline std::size_t ReserveFor(int count) {
    return static_cast<std::size_t>(std::clamp(count, 0, kMaxReserve));
}

}  // namespace qm::stlview
