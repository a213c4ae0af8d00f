#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm::options {

// A password held for one update check: never copied, overwritten when it
// is cleared or goes. Kept out of std::string's inline buffer so that a move
// leaves no copy behind.
class Password {
public:
    Password() = default;
    // Takes the text and overwrites the caller's string.
    explicit Password(std::string&& text);
    ~Password() { Clear(); }
    Password(Password&& other) noexcept : bytes_(std::move(other.bytes_)) { other.bytes_.clear(); }
    Password& operator=(Password&& other) noexcept;
    Password(const Password&) = delete;
    Password& operator=(const Password&) = delete;

    std::string_view View() const { return {bytes_.data(), bytes_.size()}; }
    bool Empty() const { return bytes_.empty(); }
    void Clear();

private:
    std::vector<char> bytes_;
};

// Overwrites a string's characters (a copy the caller could not avoid).
void WipeText(std::string& text);

}  // namespace qm::options
