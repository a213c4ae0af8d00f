/*
 * Checks how ExitWith turns the outcome of a view into an exit code and a message: 0 for a listing
 * or help, 1 for a failure, 2 for a request that cannot be met as given and 3 for a time limit.
 * The outcomes are built by hand and written to string streams, so no view is run.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cli/view/ViewOutcome.h"

namespace qm::cli {
namespace {

TEST(ViewOutcomeTest, EachEndHasItsMessageAndExitCode) {
    struct Case {
        const char* name;
        ViewOutcome outcome;
        int code;
        const char* err;
    };
    const Case cases[] = {
        {"listed", ViewOutcome::Listed(), 0, ""},
        {"help", ViewOutcome::HelpShown(), 0, ""},
        {"parse", ViewOutcome::ParseTimeLimit(20), 3,
         "quillmark view: the parse did not end within 20 ms\n"},
        {"listing", ViewOutcome::ListingTimeLimit(300), 3,
         "quillmark view: the listing did not end within 300 ms (sorting_optdlg\\showtime)\n"},
        {"failed", ViewOutcome::Failed(Status::Error("cannot load the add-in: gone")), 1,
         "quillmark view: cannot load the add-in: gone\n"},
        {"no project", ViewOutcome::NoSuchProject("/w/ws.dsw", "Lib"), 2,
         "quillmark view: /w/ws.dsw: no project named \"Lib\"\n"},
        {"command line", ViewOutcome::BadCommandLine(Status::Error("unknown option --x")), 2,
         "quillmark view: unknown option --x\n(see quillmark view --help)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(ExitWith(c.outcome, out, err), c.code);
        EXPECT_EQ(err.str(), c.err);
    }
}

// Findings that could not be written out are a failure; the usage is not
// checked, as it never was.
TEST(ViewOutcomeTest, AListingThatCannotBeWrittenFails) {
    std::ostringstream out;
    // With badbit set the stream refuses every write, as a broken standard output would, so the
    // outcome that gave 0 above must now give 1.
    out.setstate(std::ios::badbit);
    std::ostringstream err;
    EXPECT_EQ(ExitWith(ViewOutcome::Listed(), out, err), 1);
    EXPECT_EQ(err.str(), "quillmark view: cannot write the findings to standard output\n");
    // A fresh stream, since `err` still holds the message of the first call.
    std::ostringstream helpErr;
    EXPECT_EQ(ExitWith(ViewOutcome::HelpShown(), out, helpErr), 0);
    EXPECT_EQ(helpErr.str(), "");
}

}  // namespace
}  // namespace qm::cli
