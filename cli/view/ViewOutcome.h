#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "platform/status/Status.h"

namespace qm::cli {

// How a `quillmark view` run ended, on either path; ExitWith tells it.
struct ViewOutcome {
    enum class Kind {
        Listed,            // 0, once the findings are written out
        FindingsListed,    // 1 with --fail-on-findings, once they are written out
        HelpShown,         // 0
        ParseTimeLimit,    // 3
        ListingTimeLimit,  // 3
        Failed,            // 1: the workspace, the add-in or the parse could not be had
        Refused,           // 2: what was asked names nothing there
        BadCommandLine,    // 2
    };
    Kind kind = Kind::Listed;
    std::uint32_t limitMs = 0;  // the limit that passed
    std::string reason;         // why it failed or was refused
    std::size_t findings = 0;   // how many were listed

    static ViewOutcome Listed(std::size_t findings = 0) { return {Kind::Listed, 0, {}, findings}; }
    // The listing of --fail-on-findings that found something; `reason` is
    // told on standard error unless it is empty.
    static ViewOutcome FindingsListed(std::size_t findings, std::string reason) {
        return {Kind::FindingsListed, 0, std::move(reason), findings};
    }
    static ViewOutcome HelpShown() { return {Kind::HelpShown, 0, {}}; }
    static ViewOutcome ParseTimeLimit(std::uint32_t ms) { return {Kind::ParseTimeLimit, ms, {}}; }
    static ViewOutcome ListingTimeLimit(std::uint32_t ms) {
        return {Kind::ListingTimeLimit, ms, {}};
    }
    static ViewOutcome Failed(const Status& status) { return {Kind::Failed, 0, status.Message()}; }
    // --active named a project the workspace does not have.
    static ViewOutcome NoSuchProject(const std::string& workspace, const std::string& project) {
        return {Kind::Refused, 0, workspace + ": no project named \"" + project + "\""};
    }
    static ViewOutcome BadCommandLine(const Status& status) {
        return {Kind::BadCommandLine, 0, status.Message()};
    }
};

// Writes the outcome's message on `err` and returns the exit code. A
// listing is flushed first: findings that could not be written out are a
// failure, never a quiet success.
int ExitWith(const ViewOutcome& outcome, std::ostream& out, std::ostream& err);

}  // namespace qm::cli
