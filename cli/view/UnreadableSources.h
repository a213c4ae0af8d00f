#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace qm::engine {
class CKeywordDatabase;
}
namespace qm::host::standin {
class Workspace;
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

// The same from the project files themselves, for a parse that runs in the
// add-in: each source named as the parse names it, opened as it opens it.
SourceReport ReportOfProjects(const host::standin::Workspace& workspace,
                              const std::vector<std::string>& extensions);

// Names every listed source that could not be read, then one summary line.
void ReportUnreadable(const SourceReport& report, std::ostream& warn);

}  // namespace qm::cli
