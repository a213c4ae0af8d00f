// A list of 100,000 ints (i * 3 + 1) in the old library's layout, for the
// viewer benchmark; it stops in Checkpoint.
#include <cstdint>

#include "OldLibrary.h"

old::list<int> bigList;

__attribute__((noinline)) void Checkpoint() {
    asm volatile("" ::: "memory");
}

int main() {
    constexpr int kCount = 100000;
    auto* head = new old::_List_node<int>{};
    head->_Next = head->_Prev = head;
    for (int i = 0; i < kCount; ++i) {
        auto* node = new old::_List_node<int>{head, head->_Prev, i * 3 + 1};
        head->_Prev->_Next = node;
        head->_Prev = node;
    }
    bigList = old::list<int>{head, kCount};
    Checkpoint();
    return 0;
}
