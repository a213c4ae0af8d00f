// One variable of every container kind the container viewer knows, in the
// old library's layouts. Stop it in Inspect and walk them:
//
//   quillmark stl build/default/examples/stl/stl_demo --break Inspect --expr primes
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "DemoValues.h"
#include "OldLibrary.h"

using namespace old;

// These stay zero, with null pointers, until main fills them; with "skip" they are never filled.
old::list<int> primes;
old::map<int, int> squares;
old::map<int, int> rooms;  // a multimap
old::set<int> evens;
old::set<int> rolls;  // a multiset
old::vector<double> prices;
old::string greeting;
old::CString title;
old::CComBSTR wideName;
old::BSTR caption;
old::_bstr_t label;
char* motto;
old::string markup;

namespace {

// Builds a ring around a head node that holds no element; for no values the head is linked to
// itself.
template <class T>
old::list<T> MakeList(const std::vector<T>& values) {
    auto* head = new _List_node<T>{};
    head->_Next = head->_Prev = head;
    for (const T& value : values) {
        // The new node goes between the old tail and the head. head->_Prev is updated last,
        // because the line before it still needs the old tail.
        auto* node = new _List_node<T>{head, head->_Prev, value};
        head->_Prev->_Next = node;
        head->_Prev = node;
    }
    return old::list<T>{head, static_cast<std::uint32_t>(values.size())};
}

// Makes a balanced tree from values[lo, hi), which must be sorted, by taking the middle as the
// root and recursing into both halves. {2, 4, 6, 8} gives root 6 with children 4 and 8, and 2
// below 4. Equal keys may end up on the left of their parent.
template <class V>
_Tree_node<V>* Build(const std::vector<V>& values, std::size_t lo, std::size_t hi,
                     _Tree_node<V>* parent) {
    if (lo >= hi) {
        return _Tree<V>::_Nil;
    }
    std::size_t mid = lo + (hi - lo) / 2;
    // The node is made before its subtrees, since they need its address as their parent; until
    // then its children are nil.
    auto* node = new _Tree_node<V>{_Tree<V>::_Nil, parent, _Tree<V>::_Nil, values[mid], 0};
    node->_Left = Build(values, lo, mid, node);
    node->_Right = Build(values, mid + 1, hi, node);
    return node;
}

// Any binary search tree with the header's links is what the walk needs.
template <class V>
_Tree<V> MakeTree(const std::vector<V>& sorted, bool multi) {
    // Must exist before Build, which stores it in every missing child. There is one per value
    // type, so squares and rooms share a nil node, and evens and rolls another.
    if (!_Tree<V>::_Nil) {
        _Tree<V>::_Nil = new _Tree_node<V>{};
        _Tree<V>::_Nil->_Color = 1;
    }
    auto* head = new _Tree_node<V>{};
    _Tree_node<V>* root = Build(sorted, 0, sorted.size(), head);
    // The header's parent link leads to the root, and the root's parent link leads back to the
    // header.
    head->_Parent = root;
    _Tree_node<V>* left = root;
    _Tree_node<V>* right = root;
    while (left->_Left != _Tree<V>::_Nil) {
        left = left->_Left;
    }
    while (right->_Right != _Tree<V>::_Nil) {
        right = right->_Right;
    }
    // The header also keeps the ends of the order: for evens, the nodes of 2 and 8.
    head->_Left = left;
    head->_Right = right;
    return _Tree<V>{head, multi, static_cast<std::uint32_t>(sorted.size())};
}

// Keeps the order of the input, which Build relies on.
std::vector<old::pair<int, int>> Pairs(const std::vector<std::pair<int, int>>& values) {
    std::vector<old::pair<int, int>> out;
    for (const auto& [key, value] : values) {
        out.push_back({key, value});
    }
    return out;
}

// Copies the terminating NUL too. The caller owns the array; this program keeps it until it exits.
char* Copy(const char* text) {
    std::size_t n = std::strlen(text);
    auto* out = new char[n + 1];
    std::memcpy(out, text, n + 1);
    return out;
}

// The byte count in front of the wide characters.
BSTR MakeBstr(const char* ascii) {
    std::size_t n = std::strlen(ascii);
    // One word for the byte count, the rest for the characters and their terminator. "Wide name"
    // has 9 characters: 7 words are 28 bytes, of which 4 + 18 + 2 are used.
    auto* block = new std::uint32_t[(n + 1) / 2 + 2];
    block[0] = static_cast<std::uint32_t>(n * 2);
    auto* chars = reinterpret_cast<WCHAR*>(block + 1);
    for (std::size_t i = 0; i < n; ++i) {
        // Without the cast, a char above 0x7F could be sign-extended into a different wide
        // character.
        chars[i] = static_cast<unsigned char>(ascii[i]);
    }
    chars[n] = 0;
    // The result points past the count, so a reader finds it 4 bytes before the characters.
    return chars;
}

old::CString MakeCString(const char* text) {
    std::size_t n = std::strlen(text);
    // Header, characters and NUL share one block, and m_pchData points behind the header: 14
    // characters take 12 + 14 + 1 bytes.
    auto* block = new char[sizeof(CStringData) + n + 1];
    auto* data = reinterpret_cast<CStringData*>(block);
    *data = CStringData{1, static_cast<std::int32_t>(n), static_cast<std::int32_t>(n)};
    char* chars = block + sizeof(CStringData);
    std::memcpy(chars, text, n + 1);
    return old::CString{chars};
}

}  // namespace

// Every container is filled when this runs.
__attribute__((noinline)) void Inspect() {
    // Prints 6 primes, 4 squares, 3 rooms, 4 evens and 4 rolls.
    std::printf("%u primes, %u squares, %u rooms, %u evens, %u rolls\n", primes._Size,
                squares._Tr._Size, rooms._Tr._Size, evens._Tr._Size, rolls._Tr._Size);
}

// With the argument "skip" the program ends before Inspect.
int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "skip") == 0) {
        return 0;
    }
    primes = MakeList(demo::kPrimes);
    // All four inputs are already in key order. The flag is true for the two that hold equal keys.
    squares._Tr = MakeTree(Pairs(demo::kSquares), false);
    rooms._Tr = MakeTree(Pairs(demo::kRooms), true);
    evens._Tr = MakeTree(demo::kEvens, false);
    rolls._Tr = MakeTree(demo::kRolls, true);
    // One spare element, so that _End differs from _Last: size 3, capacity 4.
    auto* values = new double[demo::kPrices.size() + 1];
    for (std::size_t i = 0; i < demo::kPrices.size(); ++i) {
        values[i] = demo::kPrices[i];
    }
    prices = old::vector<double>{values, values + demo::kPrices.size(),
                                 values + demo::kPrices.size() + 1};
    auto length = static_cast<std::uint32_t>(std::strlen(demo::kGreeting));
    greeting = old::string{0, Copy(demo::kGreeting), length, length};
    title = MakeCString(demo::kTitle);
    wideName = old::CComBSTR{MakeBstr(demo::kWideName)};
    caption = MakeBstr(demo::kCaption);
    // Only the wide text is set; the narrow pointer stays null, and the count starts at one owner.
    label = old::_bstr_t{new old::_bstr_t::Data_t{MakeBstr(demo::kLabel), nullptr, 1}};
    motto = Copy(demo::kMotto);
    length = static_cast<std::uint32_t>(std::strlen(demo::kMarkup));
    markup = old::string{0, Copy(demo::kMarkup), length, length};
    Inspect();
    return 0;
}
