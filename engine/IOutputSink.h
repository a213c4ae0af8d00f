#pragma once

#include <string_view>

namespace qm::engine {

// Where a print request's lines go: the engine's own view of an Output
// window, so it never depends on the host's interfaces. The add-in adapts
// the IDE's application object to it (addin/view/ApplicationOutput.h).
class IOutputSink {
public:
    virtual ~IOutputSink() = default;

    // True when many lines per call cost less: the listing then goes to
    // PrintLines in large blocks, otherwise one line at a time to PrintLine.
    virtual bool TakesBlocks() const = 0;
    // UTF-8 lines, each ended by '\n'. False refuses them and ends the
    // listing.
    virtual bool PrintLines(std::string_view lines) = 0;
    // One UTF-8 line without its line feed.
    virtual void PrintLine(std::string_view line) = 0;
};

}  // namespace qm::engine
