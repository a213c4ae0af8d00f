#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/status/Status.h"

namespace qm::host::standin {

// Converts the leading blanks and tabs of every line of a text that comes
// in pieces of any size, to tabs (and the spaces left over) or to spaces
// only, with tab stops every `tabWidth` columns; the rest of each line goes
// through as it is. Nothing but the counts of the current line's lead is
// kept, so a file of any size, or a lead of any length, converts in the
// memory of one piece: the columns count in 64 bits.
class LeadingWhiteSpace {
public:
    // Receives the converted text in pieces; a failure ends the conversion.
    using Sink = std::function<Status(std::string_view)>;

    LeadingWhiteSpace(bool toTabs, int tabWidth) : toTabs_(toTabs), tabWidth_(tabWidth) {}

    // The next piece of the text.
    Status Feed(std::string_view piece, const Sink& sink);
    // The end of the text (a last line without a line end).
    Status Finish(const Sink& sink);
    // Some line's lead differs from what the conversion makes of it.
    bool Changed() const { return changed_; }

private:
    Status EndLead(const Sink& sink);

    bool toTabs_;
    std::uint64_t tabWidth_;
    bool inLead_ = true;
    std::uint64_t column_ = 0;
    std::uint64_t tabs_ = 0;
    std::uint64_t spaces_ = 0;
    bool tabAfterSpace_ = false;
    bool changed_ = false;
};

// One line (or any whole text) converted at once.
std::string ConvertLeadingWhiteSpace(std::string_view text, bool toTabs, int tabWidth);

}  // namespace qm::host::standin
