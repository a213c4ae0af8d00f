#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace qm {

// The outcome of an operation that can fail: ok, or a failure that carries
// its reason as a person reads it ("cannot open a.cpp: Permission denied")
// and, where the system gave one, the errno value behind it. Every layer
// outside the Windows-shaped interfaces (HRESULT, LONG) reports failures
// this one way; a caller adds what it was doing with `Context`.
class [[nodiscard]] Status {
public:
    Status() = default;  // ok

    // A failure with a reason of its own; `code` is an errno value when one
    // applies (a caller may branch on it), else 0.
    static Status Error(std::string message, int code = 0);
    // A failure the system reported as `code` (an errno value): the reason
    // is "what: <the system's text>", or the system's text alone.
    static Status FromErrno(int code, const std::string& what = {});

    bool ok() const { return failed_ == false; }
    explicit operator bool() const { return ok(); }

    // The errno value behind the failure, 0 when there is none (or ok).
    int Code() const { return code_; }
    // The reason for a person; empty when ok.
    const std::string& Message() const { return message_; }

    // The same failure with "what: " in front of its reason; ok stays ok.
    Status Context(const std::string& what) const&;
    Status Context(const std::string& what) &&;

    // For a failure dropped on purpose: the call says why in a comment.
    void Ignore() const {}

private:
    Status(std::string message, int code)
        : message_(std::move(message)), code_(code), failed_(true) {}

    std::string message_;
    int code_ = 0;
    bool failed_ = false;
};

// A value, or the failure that kept it from being made.
template <typename T>
class [[nodiscard]] StatusOr {
public:
    StatusOr(T value) : value_(std::move(value)) {}         // NOLINT: implicit as a return value
    StatusOr(Status status) : status_(std::move(status)) {  // NOLINT: implicit as a return value
        assert(!status_.ok() && "a StatusOr made from a status holds a failure");
        if (status_.ok()) {
            status_ = Status::Error("no value");
        }
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Ok when there is a value.
    const Status& status() const { return status_; }

    T& value() & {
        assert(ok());
        return *value_;
    }
    const T& value() const& {
        assert(ok());
        return *value_;
    }
    T&& value() && {
        assert(ok());
        return std::move(*value_);
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

private:
    Status status_;
    std::optional<T> value_;
};

}  // namespace qm

// Returns the failure of `expr` (a Status) from the calling function.
#define QM_RETURN_IF_ERROR(expr)          \
    do {                                  \
        ::qm::Status qm_status_ = (expr); \
        if (!qm_status_.ok()) {           \
            return qm_status_;            \
        }                                 \
    } while (false)
