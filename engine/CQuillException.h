#pragma once

#include <string>

namespace qm::engine {

// The engine's failures. Thrown by value and caught inside the engine or by
// its callers; never across an interface the host calls.
class CQuillException {
public:
    CQuillException(std::string message, std::string second)
        : message_(std::move(message)), second_(std::move(second)) {}
    virtual ~CQuillException() = default;
    CQuillException(const CQuillException&) = default;
    CQuillException& operator=(const CQuillException&) = default;

    const std::string& Message() const { return message_; }
    const std::string& SecondText() const { return second_; }

private:
    std::string message_;
    std::string second_;
};

// A keyed lookup missed, or a walk met an empty container.
class CQuillNoElements : public CQuillException {
public:
    CQuillNoElements() : CQuillException("ERROR: No elements in class", " ") {}
};

// A task could not open its file.
class CQuillFileWork : public CQuillException {
public:
    CQuillFileWork() : CQuillException("ERROR: While work with file acquired error", " ") {}
};

// A walk was about to advance a cursor already standing at the end.
class CQuillLastRiched : public CQuillException {
public:
    CQuillLastRiched() : CQuillException("WARNING: Last Element riched by iterator", " ") {}
};

}  // namespace qm::engine
