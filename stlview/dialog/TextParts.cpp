#include "stlview/dialog/TextParts.h"

namespace qm::stlview {

namespace {
// The byte offset `count` code points after `from`, or the end.
std::size_t Advance(std::string_view text, std::size_t from, std::size_t count) {
    std::size_t at = from;
    while (count > 0 && at < text.size()) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
            ++at;  // a continuation byte belongs to the character before
        }
        --count;
    }
    return at;
}
}  // namespace

std::vector<std::string> SplitTextParts(std::string_view text, std::size_t limit,
                                        std::size_t width) {
    std::vector<std::string> parts;
    if (width == 0) {
        return parts;
    }
    text = text.substr(0, Advance(text, 0, limit));
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = Advance(text, at, width);
        parts.emplace_back(text.substr(at, end - at));
        at = end;
    }
    return parts;
}

}  // namespace qm::stlview
