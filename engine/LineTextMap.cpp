/*
 * Keeps entries sorted by line so that a lookup is a binary search, while the text bytes lie in
 * order of arrival in texts_ or stay in a lent view, which the top bit of an entry's offset marks.
 * Insert and MergeAbsent leave a line that already has an entry as it is. EraseBelow drops the low
 * lines and rebuilds texts_, which ends the use of the lent view.
 */
#include "engine/LineTextMap.h"

#include <algorithm>
#include <functional>

namespace qm::engine {

namespace {
bool LineLess(const LineTextMap::Entry& entry, std::int32_t line) {
    return entry.line < line;
}
}  // namespace

void LineTextMap::clear() {
    entries_.clear();
    texts_.clear();
    lent_ = nullptr;
}

LineTextMap::iterator LineTextMap::find(std::int32_t line) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), line, LineLess);
    return (it != entries_.end() && it->line == line) ? it : entries_.end();
}

bool LineTextMap::Insert(std::int32_t line, std::string_view text) {
    // Built-in <= on pointers into different buffers has no specified result; std::less_equal
    // gives a total order.
    const std::less_equal<const char*> atOrBefore;
    const bool lent = lent_ != nullptr && atOrBefore(lent_->data(), text.data()) &&
                      atOrBefore(text.data() + text.size(), lent_->data() + lent_->size());
    // The offset is fixed before the bytes are appended below: a text at byte 40 of the lent view
    // gets 40 with kLent set, a copied one the current end of texts_.
    Entry entry{
        line, static_cast<std::uint32_t>(text.size()),
        lent ? (static_cast<std::size_t>(text.data() - lent_->data()) | kLent) : texts_.size()};
    if (entries_.empty() || entries_.back().line < line) {
        entries_.push_back(entry);
    } else {
        auto it = std::lower_bound(entries_.begin(), entries_.end(), line, LineLess);
        if (it != entries_.end() && it->line == line) {
            // Leaves before texts_ grows, so a refused text takes no room.
            return false;
        }
        entries_.insert(it, entry);
    }
    if (!lent) {
        texts_.insert(texts_.end(), text.begin(), text.end());
    }
    return true;
}

void LineTextMap::MergeAbsent(const LineTextMap& other) {
    if (other.empty()) {
        return;
    }
    std::vector<Entry> merged;
    merged.reserve(entries_.size() + other.entries_.size());
    auto mine = entries_.begin();
    for (const Entry& theirs : other.entries_) {
        while (mine != entries_.end() && mine->line < theirs.line) {
            merged.push_back(*mine++);
        }
        if (mine != entries_.end() && mine->line == theirs.line) {
            continue;
        }
        // No kLent here even if `other` holds the text as lent: its bytes are copied, as its view
        // means nothing to this map.
        merged.push_back(Entry{theirs.line, theirs.size, texts_.size()});
        const std::string_view text = other.Text(theirs);
        texts_.insert(texts_.end(), text.begin(), text.end());
    }
    merged.insert(merged.end(), mine, entries_.end());
    entries_ = std::move(merged);
}

void LineTextMap::EraseBelow(std::int32_t line) {
    auto rest = std::lower_bound(entries_.begin(), entries_.end(), line, LineLess);
    if (rest == entries_.begin() && lent_ == nullptr) {
        return;  // nothing to drop, every text the map's own
    }
    if (rest == entries_.end()) {
        clear();
        return;
    }
    // A few entries of a line still being read: their texts move too.
    std::vector<Entry> kept(rest, entries_.end());
    // Built apart because Text still reads the old texts_ and lent_, which must stay untouched
    // until the loop ends.
    std::vector<char> texts;
    for (Entry& entry : kept) {
        const std::size_t offset = texts.size();
        const std::string_view text = Text(entry);
        texts.insert(texts.end(), text.begin(), text.end());
        entry.offset = offset;
    }
    entries_.assign(kept.begin(), kept.end());
    texts_.assign(texts.begin(), texts.end());
    lent_ = nullptr;
}

void LineTextMap::Reserve(std::size_t entries, std::size_t textBytes) {
    entries_.reserve(entries_.size() + entries);
    texts_.reserve(texts_.size() + textBytes);
}

void LineTextMap::ShrinkToFit() {
    entries_.shrink_to_fit();
    texts_.shrink_to_fit();
}

bool LineTextMap::operator==(const LineTextMap& other) const {
    if (entries_.size() != other.entries_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // Offsets are not compared: equal texts may lie at different places, or be lent in one map
        // and copied in the other.
        if (entries_[i].line != other.entries_[i].line ||
            Text(entries_[i]) != other.Text(other.entries_[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace qm::engine
