/*
 * Answers reads of array elements and string characters from blocks fetched earlier, keyed by the
 * text of the pointer expression. The parse functions split an expression into pointer and index;
 * Element, Narrow and Wide then answer from the held block, ask for a read, or leave the question
 * to gdb. After a request for a read, the caller sizes it with ElementsToRead or BytesToRead and
 * passes the reply to the matching Load function. A load replaces the pointer's previous block but
 * carries its read count on, which makes the next read larger. Clear must run when the program's
 * memory may have changed.
 */
#include "host/standin/debugger/GdbReadAhead.h"

#include <algorithm>
#include <charconv>

#include "host/standin/debugger/GdbChain.h"
#include "platform/text/Ascii.h"

namespace qm::host::standin {

namespace {
// Elements a read asks for first, and at most; each read of the same array
// asks for four times the one before.
constexpr std::uint64_t kFirstElements = 256;
constexpr std::uint64_t kMostElements = std::uint64_t{1} << 16;
constexpr std::uint64_t kFirstBytes = 4096;
constexpr std::uint64_t kMostBytes = std::uint64_t{1} << 18;

// Each read done shifts the size by two more bits: elements go 256, 1024, 4096, 16384, 65536 and
// stay there. The shift stops at 20 so that a large count cannot push the value out of 64 bits.
std::uint64_t Growing(std::uint64_t first, std::uint64_t most, int reads) {
    return std::min(most, first << std::min(2 * reads, 20));
}

// "P+N" with P a chain and N decimal digits.
std::optional<GdbReadAhead::Index> ParseSum(std::string_view text) {
    text = Unparenthesised(text);
    // The last '+' is taken, so a sum inside the pointer's own parentheses stays with the pointer.
    std::size_t plus = text.rfind('+');
    if (plus == std::string_view::npos || plus == 0 || plus + 1 == text.size()) {
        return std::nullopt;
    }
    std::string_view digits = text.substr(plus + 1);
    GdbReadAhead::Index at;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), at.index);
    // The digits must be used up to the end: "p+12" gives index 12, while "p+1x" and a number too
    // large for 64 bits are turned down.
    if (error != std::errc() || end != digits.data() + digits.size() ||
        !platform::IsAsciiDigit(digits[0])) {
        return std::nullopt;
    }
    std::string_view pointer = text.substr(0, plus);
    if (!GdbChain::Parse(pointer)) {
        return std::nullopt;  // anything else might change the program
    }
    at.pointer = std::string(pointer);
    return at;
}

unsigned HexDigit(char c) {
    // Expects a digit already checked. Setting bit 0x20 folds capitals to small letters, so 'F'
    // and 'f' both give 15.
    return static_cast<unsigned>(platform::IsAsciiDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
}

bool IsSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}
}  // namespace

std::optional<GdbReadAhead::Index> GdbReadAhead::ParseElement(std::string_view expression) {
    if (expression.size() < 4 || expression[0] != '*' || expression[1] != '(' ||
        expression.back() != ')') {
        return std::nullopt;
    }
    // Drops the star but keeps the parentheses, which ParseSum strips.
    return ParseSum(expression.substr(1));
}

std::optional<GdbReadAhead::Index> GdbReadAhead::ParseText(std::string_view expression, bool wide) {
    const std::string_view cast = wide ? "(char16_t *)" : "(char *)";
    if (!expression.starts_with(cast) || expression.size() == cast.size() ||
        expression[cast.size()] != '(') {
        return std::nullopt;
    }
    // For "(p+3)" stripping the outer pair takes 5 characters to 3 and the sum is accepted.
    // "(p)+3" has no outer pair to lose, stays at 5 and is refused.
    std::string_view rest = expression.substr(cast.size());
    if (Unparenthesised(rest).size() + 2 > rest.size()) {
        return std::nullopt;  // the cast applies to the whole sum only
    }
    return ParseSum(rest);
}

GdbReadAhead::Need GdbReadAhead::Element(const Index& at, std::string* text) const {
    if (refused_.contains(at.pointer)) {
        return Need::kGdb;
    }
    auto found = elements_.find(at.pointer);
    // The index is compared with the start before the subtraction, because the difference is
    // unsigned and would wrap to a huge number for an index before the block.
    if (found == elements_.end() || at.index < found->second.start ||
        at.index - found->second.start >= found->second.values.size()) {
        return Need::kRead;
    }
    const std::string& value = found->second.values[at.index - found->second.start];
    // A leading \x01 marks an element whose printed form cannot be used, so gdb is asked for that
    // one alone.
    if (!value.empty() && value[0] == '\x01') {
        return Need::kGdb;
    }
    *text = value;
    return Need::kAnswer;
}

bool GdbReadAhead::LoadElements(const std::string& pointer, std::uint64_t start,
                                std::string_view reply) {
    Elements elements;
    elements.start = start;
    // The bound is inclusive so that an empty last line still counts as an element: "a\n" gives
    // "a" and "". Line feeds inside values arrive escaped, so a raw one is a separator.
    for (std::size_t from = 0; from <= reply.size();) {
        std::size_t end = std::min(reply.find('\n', from), reply.size());
        std::string_view line = reply.substr(from, end - from);
        std::string value;
        // The command escapes backslash, tab and line feed.
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                char e = line[++i];
                value.push_back(e == 't' ? '\t' : e == 'n' ? '\n' : e);
            } else {
                value.push_back(line[i]);
            }
        }
        elements.values.push_back(std::move(value));
        from = end + 1;
    }
    // An empty reply has produced one empty element above, so it is told apart here, before
    // anything is stored.
    if (reply.empty()) {
        return false;
    }
    auto previous = elements_.find(pointer);
    // The count outlives the block it came from; without it, reading on through a long array would
    // stay at the first size.
    elements.reads = previous == elements_.end() ? 1 : previous->second.reads + 1;
    elements_.insert_or_assign(pointer, std::move(elements));
    return true;
}

std::uint64_t GdbReadAhead::ElementsToRead(const std::string& pointer) const {
    auto found = elements_.find(pointer);
    return Growing(kFirstElements, kMostElements,
                   found == elements_.end() ? 0 : found->second.reads);
}

std::string_view GdbReadAhead::BytesAt(const Index& at, const Bytes** block) const {
    auto found = bytes_.find(at.pointer);
    if (found == bytes_.end() || at.index < found->second.start) {
        return {};
    }
    const Bytes& bytes = found->second;
    // The index counts elements and the data counts bytes: with a start of 100 and elements of 2
    // bytes, index 103 begins at byte 6.
    const std::uint64_t offset = (at.index - bytes.start) * bytes.elementSize;
    if (offset >= bytes.data.size()) {
        return {};
    }
    *block = &bytes;
    // The block is handed out together with a non-empty view; on the empty returns `*block` is
    // left as it was.
    return std::string_view(bytes.data).substr(offset);
}

GdbReadAhead::Need GdbReadAhead::Narrow(const Index& at, std::size_t limit,
                                        std::string* text) const {
    if (refused_.contains(at.pointer)) {
        return Need::kGdb;
    }
    const Bytes* block = nullptr;
    std::string_view bytes = BytesAt(at, &block);
    // With a limit of 5, "ab\0" gives "ab" and "abcdefg" gives "abcde". A block that ends after
    // "ab" with no NUL proves nothing about the next character, so more must be read.
    std::size_t nul = bytes.substr(0, limit).find('\0');
    if (nul == std::string_view::npos && bytes.size() < limit) {
        return Need::kRead;  // not read as far as the reading goes
    }
    *text = std::string(bytes.substr(0, std::min(nul, limit)));
    return Need::kAnswer;
}

GdbReadAhead::Need GdbReadAhead::Wide(const Index& at, std::size_t limit,
                                      std::u16string* units) const {
    if (refused_.contains(at.pointer)) {
        return Need::kGdb;
    }
    const Bytes* block = nullptr;
    std::string_view bytes = BytesAt(at, &block);
    units->clear();
    for (std::size_t i = 0; units->size() < limit; i += 2) {
        // This test also guards `block`, which is null when nothing was found at the index. On
        // kRead or kGdb `units` may hold the part decoded so far, so it counts as a result with
        // kAnswer alone.
        if (i + 2 > bytes.size()) {
            return Need::kRead;
        }
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        // The bytes 41 00 give 0x0041 from a little-endian program and 0x4100 from a big-endian
        // one.
        const auto unit = static_cast<char16_t>(block->bigEndian ? a << 8 | b : b << 8 | a);
        if (unit == 0) {
            break;
        }
        if (IsSurrogate(unit)) {
            return Need::kGdb;
        }
        units->push_back(unit);
    }
    return Need::kAnswer;
}

std::uint64_t GdbReadAhead::BytesToRead(const std::string& pointer) const {
    auto found = bytes_.find(pointer);
    return Growing(kFirstBytes, kMostBytes, found == bytes_.end() ? 0 : found->second.reads);
}

bool GdbReadAhead::LoadBytes(const std::string& pointer, std::uint64_t start,
                             std::string_view reply) {
    // "b <address> <element size> <l|b> <hex>"
    std::string_view fields[5];
    // The first four fields end at a tab and the fifth takes all that is left. A reply with fewer
    // tabs is refused.
    for (int i = 0; i < 5; ++i) {
        std::size_t tab = i < 4 ? reply.find('\t') : reply.size();
        if (tab == std::string_view::npos) {
            return false;
        }
        fields[i] = reply.substr(0, tab);
        reply.remove_prefix(std::min(reply.size(), tab + 1));
    }
    Bytes bytes;
    bytes.start = start;
    auto [end, error] =
        std::from_chars(fields[2].data(), fields[2].data() + fields[2].size(), bytes.elementSize);
    const std::string_view hex = fields[4];
    // An element size of zero would put every index at offset 0, and an odd number of digits would
    // leave half a byte.
    if (fields[0] != "b" || error != std::errc() || bytes.elementSize == 0 || hex.size() % 2 != 0) {
        return false;
    }
    bytes.bigEndian = fields[3] == "b";
    bytes.data.resize(hex.size() / 2);
    for (std::size_t i = 0; i < bytes.data.size(); ++i) {
        if (!platform::IsAsciiHexDigit(hex[2 * i]) || !platform::IsAsciiHexDigit(hex[2 * i + 1])) {
            return false;
        }
        bytes.data[i] = static_cast<char>(HexDigit(hex[2 * i]) << 4 | HexDigit(hex[2 * i + 1]));
    }
    auto previous = bytes_.find(pointer);
    bytes.reads = previous == bytes_.end() ? 1 : previous->second.reads + 1;
    bytes_.insert_or_assign(pointer, std::move(bytes));
    return true;
}

void GdbReadAhead::Refuse(const std::string& pointer) {
    // The readers test this set before their blocks, so a refusal also overrides data already
    // held. It lasts until Clear.
    refused_.insert(pointer);
}

void GdbReadAhead::Clear() {
    // The read counts go with the blocks, so the next read of an array starts small again.
    elements_.clear();
    bytes_.clear();
    refused_.clear();
}

}  // namespace qm::host::standin
