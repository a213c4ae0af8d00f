#pragma once

#include <string>
#include <string_view>

namespace qm::host::standin {

// Where GDB/MI commands go and their output comes from, one line each: a
// gdb of our own on pipes, or the gdb of another IDE through a channel its
// Python opens (which answers as MI does).
class MiLink {
public:
    virtual ~MiLink() = default;

    virtual bool WriteLine(std::string_view line) = 0;
    // The next line without its line feed; false at end of output.
    virtual bool ReadLine(std::string& line) = 0;
    // No more commands: the other side ends its output.
    virtual void CloseInput() = 0;
    // The process gdb runs as, when known (else 0).
    virtual int Pid() const = 0;
};

}  // namespace qm::host::standin
