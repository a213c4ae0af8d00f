#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// What every fuzz target shares.
namespace qm::fuzz {

// A property that must hold for every input: a trap, so the fuzzer stops
// and keeps the input that broke it.
inline void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// The fuzzer's bytes as text.
inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace qm::fuzz
