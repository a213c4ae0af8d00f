#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "host/standin/ide/KeptParseReport.h"

namespace qm::engine {
class CKeywordDatabase;
}

namespace qm::cli {

// What the parse found of the listed sources: how many it scanned, and
// each one it could not read with the reason.
struct SourceReport {
    std::size_t scanned = 0;
    std::vector<std::string> unreadable;
};

// From a parse that has ended.
SourceReport ReportOfDatabase(engine::CKeywordDatabase& database);

// From what the add-in told the IDE of its parse, which it made by the
// same rule.
SourceReport ReportOfAddIn(const host::standin::KeptParseReport& report);

// Names every listed source that could not be read, then one summary line.
void ReportUnreadable(const SourceReport& report, std::ostream& warn);

}  // namespace qm::cli
