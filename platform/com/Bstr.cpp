/*
 * Allocates, frees and measures length-prefixed UTF-16 strings; callers hold a pointer to the
 * characters, just past the header.
 */
#include "platform/com/Bstr.h"

#include <cstdlib>
#include <cstring>

namespace qm::platform {

namespace {
constexpr std::size_t kHeader = sizeof(std::uint32_t);
}

BSTR SysAllocString(std::u16string_view text) {
    std::size_t bytes = text.size() * sizeof(char16_t);
    // One block holds the byte length, the characters and the NUL: "ab" takes 4 + 4 + 2 bytes.
    auto* block = static_cast<unsigned char*>(std::malloc(kHeader + bytes + sizeof(char16_t)));
    if (block == nullptr) {
        return nullptr;
    }
    auto length = static_cast<std::uint32_t>(bytes);
    std::memcpy(block, &length, kHeader);
    auto* chars = reinterpret_cast<char16_t*>(block + kHeader);
    // An empty view may have a null data pointer, which memcpy must not be given.
    if (bytes != 0) {
        std::memcpy(chars, text.data(), bytes);
    }
    chars[text.size()] = u'\0';
    return chars;
}

void SysFreeString(BSTR text) {
    if (text != nullptr) {
        // The allocation starts at the header, so free needs that address.
        std::free(reinterpret_cast<unsigned char*>(text) - kHeader);
    }
}

std::uint32_t SysStringLen(BSTR text) {
    if (text == nullptr) {
        return 0;
    }
    std::uint32_t bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<unsigned char*>(text) - kHeader, kHeader);
    return bytes / sizeof(char16_t);
}

}  // namespace qm::platform
