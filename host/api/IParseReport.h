#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"

namespace qm::host {

// A listed source the parse could not open or read: its path as the
// project spells it and the reason (the system's text, or "not a regular
// file"), both UTF-8.
struct UnreadableSource {
    std::string_view path;
    std::string_view reason;
};

// What a parse of the workspace met. `complete` is false for a parse that
// was stopped before its end (the View's show time ran out, a command gave
// up waiting for it): it tells only that, with no counts and no file, since
// what a part of the sources gave would mislead.
struct ParseOutcome {
    bool complete = true;
    // Sources read to their end; a file two projects list counts once.
    std::uint32_t scanned = 0;
    // The sources not readable, each once; their count is its size.
    std::span<const UnreadableSource> unreadable;
};

// What the add-in tells the IDE of its parses. An IDE's application object
// may answer for this interface (the stand-in IDE does); the add-in asks for
// it once, when it is given the application, and an IDE that does not
// answer is not told. ParseEnded is called once a parse, when a View's wait
// thread sees it end (before that View lists anything) or its watchdog has
// stopped it; so on one of the add-in's threads, never the IDE's. A parse
// no View waited for is told of by the next View that finds it ended. The
// views in `outcome` last for the call only.
class IParseReport : public platform::IUnknown {
public:
    using Base = platform::IUnknown;
    static constexpr platform::IID kIid =
        platform::MakeGuid("{4B947903-E171-44B9-BC4B-2A19DA74EC50}");

    virtual platform::HRESULT ParseEnded(const ParseOutcome& outcome) = 0;
};

}  // namespace qm::host
