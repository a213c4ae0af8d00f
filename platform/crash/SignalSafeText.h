#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qm::platform {

// Builds text in a fixed buffer without allocating, locking or touching
// locale state, so a signal handler can format its report. Text that does
// not fit is cut.
class SignalSafeText {
public:
    static constexpr std::size_t kCapacity = 2048;

    SignalSafeText& Text(std::string_view text);
    // `digits` is the minimum width, zero-padded.
    SignalSafeText& Hex(std::uint64_t value, int digits, bool upper = true);
    SignalSafeText& Dec(std::int64_t value);
    SignalSafeText& Char(char c);

    std::string_view View() const { return {buffer_, size_}; }
    void Clear() { size_ = 0; }

private:
    char buffer_[kCapacity];
    std::size_t size_ = 0;
};

// Hex digits a pointer-sized register takes: 16 on 64-bit processors.
inline constexpr int kPointerDigits = static_cast<int>(sizeof(std::uintptr_t) * 2);

}  // namespace qm::platform
