/*
 * Maps the way a run ended to a process exit code and writes the message that belongs to it. Both
 * 1 and 2 stand for more than one ending, so a script that must tell them apart needs the text on
 * standard error.
 */
#include "cli/view/ViewOutcome.h"

namespace qm::cli {

namespace {
constexpr int kExitError = 1;
constexpr int kExitFindings = 1;  // a CI gate's failure, as linters give
constexpr int kExitUsage = 2;
constexpr int kExitTimeLimit = 3;
}  // namespace

int ExitWith(const ViewOutcome& outcome, std::ostream& out, std::ostream& err) {
    using Kind = ViewOutcome::Kind;
    constexpr char kName[] = "quillmark view: ";
    switch (outcome.kind) {
        case Kind::Listed:
        case Kind::FindingsListed:
            // Buffered output may fail only when it is flushed, so the stream is tested after the
            // flush. A failed write therefore replaces both the 0 of a plain listing and the
            // gate's own message.
            out.flush();
            if (!out) {
                err << kName << "cannot write the findings to standard output\n";
                return kExitError;
            }
            if (outcome.kind == Kind::Listed) {
                return 0;
            }
            if (!outcome.reason.empty()) {
                err << kName << outcome.reason << "\n";
            }
            return kExitFindings;
        case Kind::HelpShown:
            return 0;
        case Kind::ParseTimeLimit:
            err << kName << "the parse did not end within " << outcome.limitMs << " ms\n";
            return kExitTimeLimit;
        case Kind::ListingTimeLimit:
            err << kName << "the listing did not end within " << outcome.limitMs
                << " ms (sorting_optdlg\\showtime)\n";
            return kExitTimeLimit;
        case Kind::Failed:
            err << kName << outcome.reason << "\n";
            return kExitError;
        case Kind::Refused:
            err << kName << outcome.reason << "\n";
            return kExitUsage;
        case Kind::BadCommandLine:
            err << kName << outcome.reason << "\n(see quillmark view --help)\n";
            return kExitUsage;
    }
    // Every kind returns inside the switch; a value outside the enum ends here as an error.
    return kExitError;
}

}  // namespace qm::cli
