/*
 * Holds secret bytes in a vector and overwrites them before letting go, using explicit_bzero
 * because a compiler may drop a plain memset on memory that is not read again.
 */
#include "options/update/Password.h"

#include <string.h>

namespace qm::options {

void WipeText(std::string& text) {
    explicit_bzero(text.data(), text.size());
    text.clear();
}

Password::Password(std::string&& text) : bytes_(text.begin(), text.end()) {
    WipeText(text);
}

Password& Password::operator=(Password&& other) noexcept {
    // Without this test, assigning an object to itself would wipe its own password.
    if (this != &other) {
        Clear();
        bytes_ = std::move(other.bytes_);
        other.bytes_.clear();
    }
    return *this;
}

void Password::Clear() {
    if (!bytes_.empty()) {
        explicit_bzero(bytes_.data(), bytes_.size());
    }
    bytes_.clear();
}

}  // namespace qm::options
