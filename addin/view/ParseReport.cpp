/*
 * Turns the tree of an ended parse into counts and failure messages, then hands them to the IDE.
 * ReportOfParse copies strings out of the tree while its caller holds the database lock, so
 * TellParseEnded can run after that lock is released.
 */
#include "addin/view/ParseReport.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <unordered_set>

#include "platform/fs/File.h"

namespace qm::addin {

ParseReport ReportOfParse(const engine::CKeywordDatabase::State& state) {
    ParseReport report;
    const auto& projects = state.tree.Entries();
    const bool shared = projects.size() > 1;
    std::unordered_set<std::string_view> seen;  // lower-case paths
    for (const auto& [project, files] : projects) {
        for (const auto& [path, scanner] : files) {
            // With one project the set stays unused. With two that share a path, the second insert
            // fails and the file is skipped.
            if (shared && !seen.insert(path).second) {
                continue;
            }
            if (scanner.Readable()) {
                ++report.scanned;
            } else {
                report.unreadable.push_back(
                    {scanner.Spelling(), platform::OpenFailure(scanner.OpenError()).Message()});
            }
        }
    }
    return report;
}

platform::HRESULT TellParseEnded(host::IParseReport& ide, bool complete,
                                 const ParseReport& report) {
    host::ParseOutcome outcome;
    outcome.complete = complete;
    std::vector<host::UnreadableSource> unreadable;
    if (complete) {
        constexpr std::size_t kMost = std::numeric_limits<std::uint32_t>::max();
        // Clamped, since a bare cast would wrap: 4294967296 would arrive as 0.
        outcome.scanned = static_cast<std::uint32_t>(std::min(report.scanned, kMost));
        unreadable.reserve(report.unreadable.size());
        for (const ParseReport::Unreadable& file : report.unreadable) {
            unreadable.push_back({file.path, file.reason});
        }
        outcome.unreadable = unreadable;
    }
    return ide.ParseEnded(outcome);
}

}  // namespace qm::addin
