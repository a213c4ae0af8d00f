#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/CKeywordDatabase.h"
#include "host/api/IParseReport.h"

namespace qm::addin {

// What a parse that has ended met of the listed sources: how many it
// scanned, and each one it could not open or read with the reason. A file
// of two projects is counted and named once.
struct ParseReport {
    struct Unreadable {
        std::string path;  // as the project spells it
        std::string reason;
    };
    std::size_t scanned = 0;
    std::vector<Unreadable> unreadable;
};

// From the tree of a parse that has ended (the caller holds its lock).
ParseReport ReportOfParse(const engine::CKeywordDatabase::State& state);

// Tells `ide` of `report`; a stopped parse (`complete` false) tells only that.
platform::HRESULT TellParseEnded(host::IParseReport& ide, bool complete, const ParseReport& report);

}  // namespace qm::addin
