#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm::engine {

// An ordered map from line number to text, kept compact: the texts share one
// buffer and each entry is a line number with an offset and a length. A
// parse stores millions of short comment texts, and a node-based map of
// strings would cost several times the texts themselves.
class LineTextMap {
public:
    using key_type = std::int32_t;

    struct Entry {
        std::int32_t line;
        std::uint32_t size;
        std::size_t offset;
    };
    using iterator = std::vector<Entry>::const_iterator;
    using const_iterator = iterator;

    iterator begin() const { return entries_.begin(); }
    iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // The bytes the texts take (at least the sum of the entries' sizes).
    std::size_t TextBytes() const { return texts_.size(); }
    void clear();

    iterator find(std::int32_t line) const;
    bool contains(std::int32_t line) const { return find(line) != end(); }
    std::string_view Text(const Entry& entry) const {
        const std::string_view from =
            (entry.offset & kLent) != 0 ? *lent_ : std::string_view(texts_.data(), texts_.size());
        return from.substr(entry.offset & ~kLent, entry.size);
    }

    // Texts that lie in `*text` are kept from now on as their place in it,
    // not copied, until EraseBelow or clear (which copy what stays): a
    // scan meets every comment line of a window but keeps few of them.
    // The view and the text it shows must stay as they are until then.
    void Lend(const std::string_view* text) { lent_ = text; }

    // Adds `text` under `line` unless the line already has an entry; false
    // then. Ascending lines append; others are inserted in place.
    bool Insert(std::int32_t line, std::string_view text);
    // Adds every entry of `other` whose line is not here yet.
    void MergeAbsent(const LineTextMap& other);
    // Room for `entries` more entries with `textBytes` more bytes of text.
    void Reserve(std::size_t entries, std::size_t textBytes);
    // Drops every entry of a line below `line`; the room stays. The texts
    // of the entries that stay are the map's own, and the lent text is no
    // longer used.
    void EraseBelow(std::int32_t line);
    // Gives back spare capacity once the map is complete.
    void ShrinkToFit();

    bool operator==(const LineTextMap& other) const;

private:
    // The offset's top bit marks a place in the lent text.
    static constexpr std::size_t kLent = std::size_t{1} << 63;

    // A finding's map is kept for every file and keyword: no member more
    // than it needs (a vector, not a string, for the texts).
    std::vector<Entry> entries_;
    std::vector<char> texts_;
    const std::string_view* lent_ = nullptr;
};

}  // namespace qm::engine
