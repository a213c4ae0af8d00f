/*
 * Formats by appending one character at a time through Char, which drops what exceeds the
 * capacity, so no other method checks for room.
 */
#include "platform/crash/SignalSafeText.h"

namespace qm::platform {

SignalSafeText& SignalSafeText::Text(std::string_view text) {
    for (char c : text) {
        Char(c);
    }
    return *this;
}

SignalSafeText& SignalSafeText::Char(char c) {
    if (size_ < kCapacity) {
        buffer_[size_++] = c;
    }
    return *this;
}

// Digits come out lowest first and are then emitted backwards: 0x2F at width 4 stores F, 2, pads
// two zeros and gives 002F. A value wider than the minimum is never cut.
SignalSafeText& SignalSafeText::Hex(std::uint64_t value, int digits, bool upper) {
    const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char reversed[16];
    int count = 0;
    do {
        reversed[count++] = alphabet[value & 0xf];
        value >>= 4;
    } while (value != 0 && count < 16);
    for (int i = count; i < digits; ++i) {
        Char('0');
    }
    while (count > 0) {
        Char(reversed[--count]);
    }
    return *this;
}

SignalSafeText& SignalSafeText::Dec(std::int64_t value) {
    // Negating as unsigned keeps the most negative value defined, since its magnitude does not fit
    // the signed type.
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    if (value < 0) {
        Char('-');
    }
    char reversed[20];
    int count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0) {
        Char(reversed[--count]);
    }
    return *this;
}

}  // namespace qm::platform
