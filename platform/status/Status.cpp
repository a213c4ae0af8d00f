/*
 * Builds failures and puts each caller's context in front of the reason, so the outermost step
 * comes first in the text.
 */
#include "platform/status/Status.h"

#include <cstring>

namespace qm {

namespace {

std::string ErrnoText(int code) {
    char buffer[256];
    // The GNU strerror_r may return a static text instead of filling buffer.
    return ::strerror_r(code, buffer, sizeof buffer);
}

}  // namespace

Status Status::Error(std::string message, int code) {
    return Status(std::move(message), code);
}

Status Status::FromErrno(int code, const std::string& what) {
    std::string text = ErrnoText(code);
    return Status(what.empty() ? text : what + ": " + text, code);
}

Status Status::Context(const std::string& what) const& {
    Status copy = *this;
    // The move selects the && overload, which holds the prefixing rule; without it this call would
    // pick itself and never end.
    return std::move(copy).Context(what);
}

Status Status::Context(const std::string& what) && {
    if (!ok()) {
        message_ = what + ": " + message_;
    }
    return std::move(*this);
}

}  // namespace qm
