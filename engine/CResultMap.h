#pragma once

#include <cstdint>
#include <utility>

#include "engine/CQuillException.h"

namespace qm::engine {

// The result container of every task: an ordered map with an element count,
// a find cursor and a walk cursor. `Container` is an ordered map type
// (std::map or LineTextMap). Copies get fresh cursors.
template <typename Container>
class CResultMap {
public:
    using Map = Container;
    using Key = typename Container::key_type;
    using Iterator = typename Container::iterator;

    CResultMap() : findCursor_(map_.end()), walkCursor_(map_.end()) {}
    CResultMap(const CResultMap& other)
        : map_(other.map_),
          count_(other.count_),
          findCursor_(map_.end()),
          walkCursor_(map_.end()) {}
    CResultMap& operator=(const CResultMap& other) {
        if (this != &other) {
            map_ = other.map_;
            count_ = other.count_;
            ResetCursors();
        }
        return *this;
    }
    CResultMap(CResultMap&& other) noexcept
        : map_(std::move(other.map_)),
          count_(other.count_),
          findCursor_(map_.end()),
          walkCursor_(map_.end()) {}
    CResultMap& operator=(CResultMap&& other) noexcept {
        map_ = std::move(other.map_);
        count_ = other.count_;
        ResetCursors();
        return *this;
    }
    ~CResultMap() = default;

    Map& Entries() { return map_; }
    const Map& Entries() const { return map_; }
    std::int32_t Count() const { return count_; }
    void SetCount(std::int32_t count) { count_ = count; }

    // Find protocol: the entry with `key`, kept in the find cursor.
    Iterator Find(const Key& key) {
        findCursor_ = map_.find(key);
        if (findCursor_ == map_.end()) {
            throw CQuillNoElements();
        }
        return findCursor_;
    }

    // Walk protocol: visits every entry in key order with the walk cursor.
    // Throws CQuillNoElements on an empty container (count 0).
    template <typename Visit>
    void Walk(Visit&& visit) {
        if (count_ == 0) {
            throw CQuillNoElements();
        }
        walkCursor_ = map_.begin();
        while (walkCursor_ != map_.end()) {
            visit(*walkCursor_);
            if (count_ == 0) {
                throw CQuillNoElements();
            }
            if (walkCursor_ == map_.end()) {
                throw CQuillLastRiched();
            }
            ++walkCursor_;
        }
    }

protected:
    // Empties the map and the count, as every task's Clear does.
    void ClearResults() {
        map_.clear();
        count_ = 0;
        ResetCursors();
    }

private:
    void ResetCursors() {
        findCursor_ = map_.end();
        walkCursor_ = map_.end();
    }

    Map map_;
    std::int32_t count_ = 0;
    Iterator findCursor_;
    Iterator walkCursor_;
};

}  // namespace qm::engine
