#include "host/standin/ide/LeadingWhiteSpace.h"

#include <algorithm>

namespace qm::host::standin {

namespace {

// Sends `count` copies of `c` in pieces of a fixed size.
Status Repeat(char c, std::uint64_t count, const LeadingWhiteSpace::Sink& sink) {
    static constexpr std::size_t kPiece = 4096;
    const std::string piece(kPiece, c);
    while (count > 0) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count, kPiece));
        QM_RETURN_IF_ERROR(sink(std::string_view(piece).substr(0, n)));
        count -= n;
    }
    return {};
}

}  // namespace

Status LeadingWhiteSpace::EndLead(const Sink& sink) {
    inLead_ = false;
    // The lead as it is already is what the conversion makes of it: tabs
    // first and fewer spaces than a tab stop, or spaces only.
    const bool same = toTabs_ ? !tabAfterSpace_ && spaces_ < tabWidth_ : tabs_ == 0;
    changed_ = changed_ || !same;
    if (toTabs_) {
        QM_RETURN_IF_ERROR(Repeat('\t', column_ / tabWidth_, sink));
        QM_RETURN_IF_ERROR(Repeat(' ', column_ % tabWidth_, sink));
    } else {
        QM_RETURN_IF_ERROR(Repeat(' ', column_, sink));
    }
    column_ = tabs_ = spaces_ = 0;
    tabAfterSpace_ = false;
    return {};
}

Status LeadingWhiteSpace::Feed(std::string_view piece, const Sink& sink) {
    std::size_t i = 0;
    while (i < piece.size()) {
        if (inLead_) {
            // A run of the same blank at a time: a lead may be very long.
            const char c = piece[i];
            if (c == ' ' || c == '\t') {
                std::size_t end = piece.find_first_not_of(c, i);
                end = end == std::string_view::npos ? piece.size() : end;
                const std::uint64_t run = end - i;
                if (c == ' ') {
                    column_ += run;
                    spaces_ += run;
                } else {
                    column_ = (column_ / tabWidth_ + run) * tabWidth_;
                    tabs_ += run;
                    tabAfterSpace_ = tabAfterSpace_ || spaces_ > 0;
                }
                i = end;
                continue;
            }
            QM_RETURN_IF_ERROR(EndLead(sink));
        }
        // The rest of the line, through its line end, as it is.
        const std::size_t end = piece.find('\n', i);
        const std::size_t stop = end == std::string_view::npos ? piece.size() : end + 1;
        QM_RETURN_IF_ERROR(sink(piece.substr(i, stop - i)));
        i = stop;
        inLead_ = end != std::string_view::npos;
    }
    return {};
}

Status LeadingWhiteSpace::Finish(const Sink& sink) {
    if (inLead_ && column_ > 0) {
        return EndLead(sink);
    }
    return {};
}

std::string ConvertLeadingWhiteSpace(std::string_view text, bool toTabs, int tabWidth) {
    std::string converted;
    LeadingWhiteSpace conversion(toTabs, tabWidth);
    const LeadingWhiteSpace::Sink append = [&](std::string_view piece) {
        converted.append(piece);
        return Status();
    };
    conversion.Feed(text, append).Ignore();  // appending cannot fail
    conversion.Finish(append).Ignore();
    return converted;
}

}  // namespace qm::host::standin
