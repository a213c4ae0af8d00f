#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace qm::platform {

// An automation string: UTF-16 with its length stored in front and a NUL
// after it. Null is the empty string.
using BSTR = char16_t*;

BSTR SysAllocString(std::u16string_view text);
void SysFreeString(BSTR text);
std::uint32_t SysStringLen(BSTR text);

// One owned BSTR, freed when it goes.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(std::u16string_view text) : text_(SysAllocString(text)) {}
    Bstr(const Bstr& other) : text_(SysAllocString(other.View())) {}
    Bstr(Bstr&& other) noexcept : text_(std::exchange(other.text_, nullptr)) {}
    Bstr& operator=(Bstr other) noexcept {
        std::swap(text_, other.text_);
        return *this;
    }
    ~Bstr() { SysFreeString(text_); }

    BSTR Get() const { return text_; }
    BSTR Detach() { return std::exchange(text_, nullptr); }
    std::u16string_view View() const { return {text_ ? text_ : u"", SysStringLen(text_)}; }

private:
    BSTR text_ = nullptr;
};

}  // namespace qm::platform
