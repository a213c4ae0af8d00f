/*
 * Packs two 16-bit halves into one message parameter and takes them apart again. Bits above the
 * low 16 of each half are dropped.
 */
#pragma once

#include <cstdint>

#include "platform/win/Messages.h"

// Packing and unpacking message parameters, as Win32 does.
namespace qm::platform {

constexpr WPARAM MAKEWPARAM(unsigned low, unsigned high) {
    return static_cast<WPARAM>((low & 0xFFFFu) | ((high & 0xFFFFu) << 16));
}
constexpr LPARAM MAKELPARAM(int low, int high) {
    return static_cast<LPARAM>((static_cast<unsigned>(low) & 0xFFFFu) |
                               ((static_cast<unsigned>(high) & 0xFFFFu) << 16));
}
constexpr unsigned LOWORD(std::uintptr_t value) {
    return static_cast<unsigned>(value & 0xFFFFu);
}
constexpr unsigned HIWORD(std::uintptr_t value) {
    return static_cast<unsigned>((value >> 16) & 0xFFFFu);
}
// Signed coordinates packed in an LPARAM (GET_X_LPARAM, GET_Y_LPARAM).
constexpr int GET_X_LPARAM(LPARAM value) {
    // The cast to 16 bits restores the sign: MAKELPARAM(-10, 20) holds 0xFFF6 in its low half,
    // which LOWORD reads as 65526 and this as -10.
    return static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(value)));
}
constexpr int GET_Y_LPARAM(LPARAM value) {
    return static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(value)));
}

}  // namespace qm::platform
