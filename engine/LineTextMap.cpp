#include "engine/LineTextMap.h"

#include <algorithm>

namespace qm::engine {

namespace {
bool LineLess(const LineTextMap::Entry& entry, std::int32_t line) {
    return entry.line < line;
}
}  // namespace

void LineTextMap::clear() {
    entries_.clear();
    texts_.clear();
}

LineTextMap::iterator LineTextMap::find(std::int32_t line) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), line, LineLess);
    return (it != entries_.end() && it->line == line) ? it : entries_.end();
}

bool LineTextMap::Insert(std::int32_t line, std::string_view text) {
    Entry entry{line, static_cast<std::uint32_t>(text.size()), texts_.size()};
    if (entries_.empty() || entries_.back().line < line) {
        entries_.push_back(entry);
    } else {
        auto it = std::lower_bound(entries_.begin(), entries_.end(), line, LineLess);
        if (it != entries_.end() && it->line == line) {
            return false;
        }
        entries_.insert(it, entry);
    }
    texts_.append(text);
    return true;
}

void LineTextMap::MergeAbsent(const LineTextMap& other) {
    if (other.empty()) {
        return;
    }
    std::vector<Entry> merged;
    merged.reserve(entries_.size() + other.entries_.size());
    const std::size_t base = texts_.size();
    texts_.reserve(texts_.size() + other.texts_.size());
    texts_.append(other.texts_);
    auto mine = entries_.begin();
    for (const Entry& theirs : other.entries_) {
        while (mine != entries_.end() && mine->line < theirs.line) {
            merged.push_back(*mine++);
        }
        if (mine != entries_.end() && mine->line == theirs.line) {
            continue;
        }
        merged.push_back(Entry{theirs.line, theirs.size, theirs.offset + base});
    }
    merged.insert(merged.end(), mine, entries_.end());
    entries_ = std::move(merged);
}

void LineTextMap::EraseBelow(std::int32_t line) {
    auto rest = std::lower_bound(entries_.begin(), entries_.end(), line, LineLess);
    if (rest == entries_.begin()) {
        return;
    }
    if (rest == entries_.end()) {
        clear();
        return;
    }
    // A few entries of a line still being read: their texts move too.
    std::vector<Entry> kept(rest, entries_.end());
    std::string texts;
    for (Entry& entry : kept) {
        const std::size_t offset = texts.size();
        texts.append(Text(entry));
        entry.offset = offset;
    }
    entries_.assign(kept.begin(), kept.end());
    texts_.assign(texts);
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
        if (entries_[i].line != other.entries_[i].line ||
            Text(entries_[i]) != other.Text(other.entries_[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace qm::engine
