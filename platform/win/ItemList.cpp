#include "platform/win/ItemList.h"

#include <algorithm>

#include "platform/text/Ascii.h"

namespace qm::platform {

namespace {
int CompareNoCase(const std::string& a, const std::string& b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        int x = static_cast<unsigned char>(AsciiLower(a[i]));
        int y = static_cast<unsigned char>(AsciiLower(b[i]));
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

template <typename Match>
int FindFrom(int count, int start, Match match) {
    // Step runs up to count, so start itself is tested last: with 4 items and start 2 the order is
    // 3, 0, 1, 2. An empty list never reaches the modulo.
    for (int step = 1; step <= count; ++step) {
        int index = ((start < 0 ? -1 : start) + step) % count;
        if (match(index)) {
            return index;
        }
    }
    return -1;
}
}  // namespace

int ItemList::Add(const std::string& text) {
    if (!sorted_) {
        items_.push_back(ListItem{text});
        return Count() - 1;
    }
    // Finds the first item greater than text, so "pear" added to apple, Pear, plum lands at 2.
    auto at = std::upper_bound(items_.begin(), items_.end(), text,
                               [](const std::string& value, const ListItem& item) {
                                   return CompareNoCase(value, item.text) < 0;
                               });
    return static_cast<int>(items_.insert(at, ListItem{text}) - items_.begin());
}

int ItemList::Insert(int index, const std::string& text) {
    if (index < 0 || index > Count()) {
        index = Count();
    }
    items_.insert(items_.begin() + index, ListItem{text});
    return index;
}

bool ItemList::Delete(int index) {
    if (!Valid(index)) {
        return false;
    }
    items_.erase(items_.begin() + index);
    return true;
}

int ItemList::FindExact(int start, const std::string& text) const {
    return FindFrom(Count(), start, [&](int i) { return CompareNoCase(At(i).text, text) == 0; });
}

int ItemList::FindPrefix(int start, const std::string& text) const {
    return FindFrom(Count(), start, [&](int i) {
        return CompareNoCase(At(i).text.substr(0, text.size()), text) == 0;
    });
}

}  // namespace qm::platform
