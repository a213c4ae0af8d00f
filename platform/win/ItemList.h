#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::platform {

inline constexpr int CB_ERR = -1;
inline constexpr int LB_ERR = -1;

// The items of a combo box or list box: text, item data and (for list
// boxes) a selection flag. A sorted list keeps case-blind order and puts
// an item after its equals.
struct ListItem {
    std::string text;
    std::uintptr_t data = 0;
    bool selected = false;
};

class ItemList {
public:
    explicit ItemList(bool sorted) : sorted_(sorted) {}

    int Add(const std::string& text);
    // index -1 appends; a sorted list inserts at the index it is given too.
    int Insert(int index, const std::string& text);
    bool Delete(int index);
    void Clear() { items_.clear(); }
    int Count() const { return static_cast<int>(items_.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    ListItem& At(int index) { return items_[static_cast<std::size_t>(index)]; }
    const ListItem& At(int index) const { return items_[static_cast<std::size_t>(index)]; }
    // The first item after `start` (-1: from the top) whose text equals
    // `text` ignoring case, wrapping round; -1 when there is none.
    int FindExact(int start, const std::string& text) const;
    // The same for items that begin with `text`.
    int FindPrefix(int start, const std::string& text) const;

private:
    std::vector<ListItem> items_;
    bool sorted_;
};

}  // namespace qm::platform
