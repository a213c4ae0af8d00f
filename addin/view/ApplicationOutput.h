#pragma once

#include <memory>
#include <string_view>

#include "engine/IOutputSink.h"
#include "host/api/IApplication.h"
#include "host/api/IOutputLines.h"
#include "platform/com/ComPtr.h"

namespace qm::addin {

// The IDE's application object as the engine's output sink: an application
// that answers for IOutputLines (the stand-in IDE, the command line) takes
// a listing in blocks; any other gets one UTF-16 line per call.
class ApplicationOutput : public engine::IOutputSink {
public:
    // `application` is not null; it stays alive as long as the sink.
    explicit ApplicationOutput(std::shared_ptr<host::IApplication> application);

    bool TakesBlocks() const override { return static_cast<bool>(lines_); }
    bool PrintLines(std::string_view lines) override;
    void PrintLine(std::string_view line) override;

private:
    std::shared_ptr<host::IApplication> application_;
    platform::ComPtr<host::IOutputLines> lines_;  // null when it takes lines one by one
};

}  // namespace qm::addin
