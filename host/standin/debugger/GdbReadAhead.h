#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qm::host::standin {

// What the walks of vectors and strings read one by one, read ahead in
// thousands by the snapshot command (GdbSnapshotCommand.h): the elements
// "*(P+N)" of a vector as gdb prints them, and the characters of a string
// "(char *)((P)+N)" / "(char16_t *)((P+N))" as the program's bytes. P is a
// chain (GdbChain.h), so reading it changes nothing; what is held is right
// while the program's memory stays as it was read, and the owner drops it
// as it drops the snapshot.
class GdbReadAhead {
public:
    // P and N of an expression.
    struct Index {
        std::string pointer;
        std::uint64_t index = 0;
    };
    // "*(P+N)".
    static std::optional<Index> ParseElement(std::string_view expression);
    // "(char *)(P+N)" or "(char16_t *)(P+N)", any parentheses around P+N.
    static std::optional<Index> ParseText(std::string_view expression, bool wide);

    enum class Need {
        kAnswer,  // the answer is given
        kRead,    // the elements from `index` on must be read first
        kGdb,     // gdb answers this one
    };
    Need Element(const Index& at, std::string* text) const;
    // Takes in the command's answer for the elements of `pointer` from
    // `start` on; false when it cannot be read.
    bool LoadElements(const std::string& pointer, std::uint64_t start, std::string_view reply);
    // How many elements the next read of `pointer`'s asks for: few at first
    // (a vector of five is not read by thousands), more each time the same
    // array is read on.
    std::uint64_t ElementsToRead(const std::string& pointer) const;

    // The characters from `at` up to a NUL, `limit` of them at most, as the
    // viewer reads a string: narrow ones as bytes, wide ones as 16-bit units
    // (nothing for a unit gdb might print in another way: a surrogate).
    Need Narrow(const Index& at, std::size_t limit, std::string* bytes) const;
    Need Wide(const Index& at, std::size_t limit, std::u16string* units) const;
    bool LoadBytes(const std::string& pointer, std::uint64_t start, std::string_view reply);
    // The same for the bytes of a string.
    std::uint64_t BytesToRead(const std::string& pointer) const;

    // `pointer` is not one the command reads: gdb answers its expressions.
    void Refuse(const std::string& pointer);

    void Clear();

private:
    struct Elements {
        std::uint64_t start = 0;
        std::vector<std::string> values;
        int reads = 0;
    };
    struct Bytes {
        std::uint64_t start = 0;
        std::uint64_t elementSize = 1;
        bool bigEndian = false;
        std::string data;
        int reads = 0;
    };
    // The bytes of `at` on, within what was read (empty: not read).
    std::string_view BytesAt(const Index& at, const Bytes** block) const;

    std::map<std::string, Elements, std::less<>> elements_;
    std::map<std::string, Bytes, std::less<>> bytes_;
    std::set<std::string, std::less<>> refused_;
};

}  // namespace qm::host::standin
