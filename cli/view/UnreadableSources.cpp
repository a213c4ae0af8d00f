/*
 * Brings two sources of the same facts, a finished parse in this process and the report kept from
 * the add-in, into one SourceReport, so that a single function can print the warnings for both.
 */
#include "cli/view/UnreadableSources.h"

#include "addin/view/ParseReport.h"
#include "engine/CKeywordDatabase.h"

namespace qm::cli {

namespace {

std::string Named(const std::string& path, const std::string& reason) {
    return path + ": " + reason;
}

}  // namespace

SourceReport ReportOfDatabase(engine::CKeywordDatabase& database) {
    addin::ParseReport parsed;
    {
        // The lock is held only while the report is taken from the database; the messages are
        // built from that copy after it is released.
        auto state = database.Lock();
        parsed = addin::ReportOfParse(*state);
    }
    SourceReport report{parsed.scanned, {}};
    for (const addin::ParseReport::Unreadable& file : parsed.unreadable) {
        report.unreadable.push_back(Named(file.path, file.reason));
    }
    return report;
}

SourceReport ReportOfAddIn(const host::standin::KeptParseReport& told) {
    SourceReport report{told.scanned, {}};
    for (const host::standin::KeptParseReport::Unreadable& file : told.unreadable) {
        report.unreadable.push_back(Named(file.path, file.reason));
    }
    return report;
}

void ReportUnreadable(const SourceReport& report, std::ostream& warn) {
    // Without unreadable files not even the summary line is written.
    if (report.unreadable.empty()) {
        return;
    }
    for (const std::string& file : report.unreadable) {
        warn << "quillmark view: warning: cannot read " << file << "\n";
    }
    warn << "quillmark view: " << report.scanned << " files scanned, " << report.unreadable.size()
         << " listed but not readable\n";
}

}  // namespace qm::cli
