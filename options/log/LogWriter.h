#pragma once

#include <cstddef>
#include <string_view>

namespace qm::options {

// Where a Logger's lines go. The results are informational; no caller
// looks at them.
class LogWriter {
public:
    virtual ~LogWriter() = default;
    virtual int Flush() = 0;
    virtual int Write(std::string_view text) = 0;
    virtual int SetBufferSize(std::size_t size) = 0;
};

}  // namespace qm::options
