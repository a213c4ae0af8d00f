#pragma once

#include <string>
#include <vector>

#include "options/log/LogWriter.h"

namespace qm::options {

// Records what a Logger hands over, flush by flush.
class RecordingWriter : public LogWriter {
public:
    int Flush() override {
        ++flushes;
        return 0;
    }
    int Write(std::string_view text) override {
        written += text;
        return 0;
    }
    int SetBufferSize(std::size_t) override { return 0; }

    std::string written;
    int flushes = 0;
};

}  // namespace qm::options
