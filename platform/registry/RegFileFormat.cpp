/*
 * Converts between REGEDIT4 text and a RegTree, in both directions. ParseRegFile pulls lines from
 * one LineReader and hands that reader down, because a hex list can swallow the lines after it;
 * ReadSection sets the current key that later value lines fill. The first failure sets the error
 * and returns false up the chain, leaving in the tree what was read before it. FormatRegFile walks
 * each root with AppendTree and picks the short text or dword form only for data which that form
 * can give back exactly.
 */
#include "platform/registry/RegFileFormat.h"

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "platform/text/Ascii.h"

namespace qm::platform {
namespace {

// Either header is accepted on reading and the lines after it are parsed alike; FormatRegFile
// writes only this one.
constexpr std::string_view kHeader = "REGEDIT4";
constexpr std::string_view kHeader5 = "Windows Registry Editor Version 5.00";

// Gives -1 for a character that is no hex digit, so callers must test the sign before using the
// result.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads a quoted text at the start of `rest` (which begins with '"'), with
// \\ and \" as the only escapes; other backslashes stand for themselves.
bool ReadQuoted(std::string_view& rest, std::string& out) {
    out.clear();
    // Starts past the opening quote. On success `rest` is left just after the closing quote; on
    // failure it is unchanged, though `out` may hold part of the text.
    std::size_t i = 1;
    while (i < rest.size()) {
        char c = rest[i];
        if (c == '"') {
            rest.remove_prefix(i + 1);
            return true;
        }
        // The length test keeps a backslash at the very end from reading past the view. With other
        // characters the backslash stays: C:\new reads as C:\new, and so does C:\\new.
        if (c == '\\' && i + 1 < rest.size() && (rest[i + 1] == '\\' || rest[i + 1] == '"')) {
            out.push_back(rest[i + 1]);
            i += 2;
            continue;
        }
        out.push_back(c);
        ++i;
    }
    return false;
}

// Splits the text into lines without their LF (a CR before it is trimmed later).
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}
    // A final LF yields no extra empty line: "a\nb\n" gives "a" and "b", then false. The lines are
    // views into the text, which must outlive them.
    bool Next(std::string_view& line) {
        if (pos_ >= text_.size()) {
            return false;
        }
        std::size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) {
            end = text_.size();
        }
        line = text_.substr(pos_, end - pos_);
        // Without a last LF this lands one past the size, which is why the test above uses >= and
        // not ==.
        pos_ = end + 1;
        ++number_;
        return true;
    }
    // The 1-based number of the line last returned, 0 before the first. A failed Next leaves it
    // alone, so an error at the end of the text names the last line.
    int Number() const { return number_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int number_ = 0;
};

// hex:aa,bb,... possibly continued on following lines after a trailing '\'.
bool ReadHexList(std::string_view first, LineReader& lines, std::string& data,
                 RegParseError& error) {
    data.clear();
    std::string_view rest = first;
    while (true) {
        // Trimming comes first so that a CR or blanks after the '\' do not hide the continuation
        // mark.
        rest = AsciiTrimRight(AsciiTrimLeft(rest));
        bool continued = false;
        if (!rest.empty() && rest.back() == '\\') {
            continued = true;
            rest.remove_suffix(1);
        }
        // The loop may end right after a comma, which lets "01,02,\" go on with the next line. An
        // empty list is accepted too and gives empty data.
        while (!rest.empty()) {
            rest = AsciiTrimLeft(rest);
            if (rest.empty()) {
                break;
            }
            if (rest.size() < 2 || HexDigit(rest[0]) < 0 || HexDigit(rest[1]) < 0) {
                error = {lines.Number(), "bad byte in hex list"};
                return false;
            }
            data.push_back(static_cast<char>(HexDigit(rest[0]) * 16 + HexDigit(rest[1])));
            rest.remove_prefix(2);
            rest = AsciiTrimLeft(rest);
            if (!rest.empty()) {
                if (rest.front() != ',') {
                    error = {lines.Number(), "expected ',' in hex list"};
                    return false;
                }
                rest.remove_prefix(1);
            }
        }
        if (!continued) {
            return true;
        }
        // Continuation lines are taken here, before ParseRegFile could see them, so its handling
        // of comments does not apply: a ';' line inside a list is a bad byte. A blank line ends
        // the list.
        if (!lines.Next(rest)) {
            error = {lines.Number(), "hex list ends with '\\' at the end of the file"};
            return false;
        }
    }
}

// Expects a trimmed line that starts with '"' or '@', as ParseRegFile has checked; the unguarded
// front() below relies on it.
bool ReadValueLine(std::string_view line, LineReader& lines, RegKeyNode& key,
                   RegParseError& error) {
    std::string name;
    std::string_view rest = line;
    // The '@' form leaves the name empty, which is how the default value is stored.
    if (rest.front() == '@') {
        rest.remove_prefix(1);
    } else if (!ReadQuoted(rest, name)) {
        error = {lines.Number(), "value name without closing quote"};
        return false;
    }
    rest = AsciiTrimLeft(rest);
    if (rest.empty() || rest.front() != '=') {
        error = {lines.Number(), "expected '=' after the value name"};
        return false;
    }
    rest = AsciiTrimLeft(rest.substr(1));
    std::string data;
    DWORD type = REG_SZ;
    if (!rest.empty() && rest.front() == '"') {
        if (!ReadQuoted(rest, data)) {
            error = {lines.Number(), "text value without closing quote"};
            return false;
        }
        // Nothing but blanks may follow the closing quote, not even a ';' comment.
        if (!AsciiTrimRight(rest).empty()) {
            error = {lines.Number(), "unexpected text after the value"};
            return false;
        }
        // The file leaves out the terminating NUL that text data carries, so it is put back here;
        // "" becomes a single NUL byte. AppendValue strips it again.
        data.push_back('\0');
    } else if (rest.substr(0, 6) == "dword:") {
        std::string_view digits = AsciiTrimRight(rest.substr(6));
        // Eight digits are 32 bits, so the sum below cannot overflow.
        if (digits.empty() || digits.size() > 8) {
            error = {lines.Number(), "dword needs 1 to 8 hex digits"};
            return false;
        }
        std::uint32_t number = 0;
        for (char c : digits) {
            if (HexDigit(c) < 0) {
                error = {lines.Number(), "bad hex digit in dword"};
                return false;
            }
            number = number * 16 + static_cast<std::uint32_t>(HexDigit(c));
        }
        type = REG_DWORD;
        // Stored lowest byte first: dword:0000000a becomes the bytes 0a 00 00 00.
        for (int i = 0; i < 4; ++i) {
            data.push_back(static_cast<char>((number >> (8 * i)) & 0xff));
        }
    } else if (rest.substr(0, 3) == "hex") {
        rest.remove_prefix(3);
        type = REG_BINARY;
        if (!rest.empty() && rest.front() == '(') {
            std::size_t close = rest.find(')');
            // `close` counts from the '(', so 1 means "()" and 9 means eight digits, the most that
            // fit in 32 bits. For "(7):" it is 2 and the type is 7.
            if (close == std::string_view::npos || close == 1 || close > 9) {
                error = {lines.Number(), "bad hex(type)"};
                return false;
            }
            type = 0;
            for (char c : rest.substr(1, close - 1)) {
                if (HexDigit(c) < 0) {
                    error = {lines.Number(), "bad hex(type)"};
                    return false;
                }
                type = type * 16 + static_cast<DWORD>(HexDigit(c));
            }
            rest.remove_prefix(close + 1);
        }
        if (rest.empty() || rest.front() != ':') {
            error = {lines.Number(), "expected ':' after hex"};
            return false;
        }
        if (!ReadHexList(rest.substr(1), lines, data, error)) {
            return false;
        }
    } else {
        error = {lines.Number(), "unknown value form (expected \"text\", dword: or hex:)"};
        return false;
    }
    // The result only tells whether the key changed, which is no error here. A repeated name keeps
    // its first place in the order.
    static_cast<void>(key.SetValue(name, type, std::move(data)));  // a repeated name: the last wins
    return true;
}

// Expects a trimmed line that starts with '['. It makes the keys along the path as it goes, or
// reuses those already there, so a section may appear twice and its values are merged.
bool ReadSection(std::string_view line, int number, RegTree& tree, RegKeyNode*& key,
                 RegParseError& error) {
    if (line.back() != ']') {
        error = {number, "key line without closing ']'"};
        return false;
    }
    // At least "[]" by now, since a lone '[' fails the test above, so the subtraction cannot wrap.
    std::string_view path = line.substr(1, line.size() - 2);
    if (!path.empty() && path.front() == '-') {
        error = {number, "key deletion ([-...]) cannot be stored"};
        return false;
    }
    std::size_t slash = path.find('\\');
    HKEY root;
    if (!RegTree::RootFromName(path.substr(0, slash), root)) {
        error = {number, "unknown root key"};
        return false;
    }
    // Not null, because RootFromName yields only roots the tree has.
    key = tree.Root(root);
    if (slash == std::string_view::npos) {
        return true;
    }
    std::string_view below = path.substr(slash + 1);
    std::size_t start = 0;
    // The <= gives a trailing backslash one more round, where the empty name is found and refused.
    // For "A\B" start goes 0, 2, 4 and the loop ends.
    while (start <= below.size()) {
        std::size_t end = below.find('\\', start);
        if (end == std::string_view::npos) {
            end = below.size();
        }
        if (end == start) {
            error = {number, "empty key name in path"};
            return false;
        }
        bool created = false;
        key = &key->AddSubkey(below.substr(start, end - start), created);
        start = end + 1;
    }
    return true;
}

}  // namespace

bool ParseRegFile(std::string_view text, RegTree& tree, RegParseError& error) {
    // Skips a UTF-8 byte order mark, which would otherwise make the header comparison fail.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    LineReader lines(text);
    std::string_view line;
    bool sawHeader = false;
    // Stays null until the first key line, so that a value before it can be reported.
    RegKeyNode* key = nullptr;
    while (lines.Next(line)) {
        line = AsciiTrimRight(line);
        if (!sawHeader) {
            if (line.empty()) {
                continue;
            }
            // The comparison is exact, including case, and only blank lines may come before the
            // header, not comments.
            if (line != kHeader && line != kHeader5) {
                error = {lines.Number(), "the file does not start with REGEDIT4"};
                return false;
            }
            sawHeader = true;
            continue;
        }
        std::string_view content = AsciiTrimLeft(line);
        if (content.empty() || content.front() == ';') {
            continue;
        }
        if (content.front() == '[') {
            if (!ReadSection(content, lines.Number(), tree, key, error)) {
                return false;
            }
            continue;
        }
        if (content.front() != '"' && content.front() != '@') {
            error = {lines.Number(), "line is neither a [key] nor a \"value\"="};
            return false;
        }
        if (key == nullptr) {
            error = {lines.Number(), "value before the first [key] line"};
            return false;
        }
        if (!ReadValueLine(content, lines, *key, error)) {
            return false;
        }
    }
    return true;
}

namespace {

// The inverse of ReadQuoted: it escapes just the two characters that function unescapes.
void AppendQuoted(std::string& out, std::string_view text) {
    out.push_back('"');
    for (char c : text) {
        if (c == '\\' || c == '"') {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    out.push_back('"');
}

// Tells whether the data survives the quoted form: one NUL at the end and no NUL, CR or LF before
// it. A lone NUL passes as "", while empty data fails and is written as hex(1): with no bytes.
bool IsPlainText(const std::string& data) {
    if (data.empty() || data.back() != '\0') {
        return false;
    }
    for (std::size_t i = 0; i + 1 < data.size(); ++i) {
        char c = data[i];
        if (c == '\0' || c == '\r' || c == '\n') {
            return false;
        }
    }
    return true;
}

void AppendValue(std::string& out, const RegValue& value) {
    if (value.name.empty()) {
        out.push_back('@');
    } else {
        AppendQuoted(out, value.name);
    }
    out.push_back('=');
    char buffer[32];
    if (value.type == REG_SZ && IsPlainText(value.data)) {
        AppendQuoted(out, std::string_view(value.data).substr(0, value.data.size() - 1));
    } else if (value.type == REG_DWORD && value.data.size() == 4) {
        std::uint32_t number = 0;
        // Goes from the last byte to the first, undoing the order ReadValueLine stores. The
        // unsigned cast keeps bytes above 7f from being sign-extended.
        for (int i = 3; i >= 0; --i) {
            number =
                (number << 8) | static_cast<unsigned char>(value.data[static_cast<std::size_t>(i)]);
        }
        std::snprintf(buffer, sizeof buffer, "dword:%08x", number);
        out += buffer;
    } else {
        if (value.type == REG_BINARY) {
            out += "hex:";
        } else {
            std::snprintf(buffer, sizeof buffer, "hex(%x):", value.type);
            out += buffer;
        }
        // One more than the characters on the current line, as the LF itself is counted; the
        // header guarantees there is one.
        std::size_t column = out.size() - out.rfind('\n');
        for (std::size_t i = 0; i < value.data.size(); ++i) {
            std::snprintf(buffer, sizeof buffer, "%02x",
                          static_cast<unsigned>(static_cast<unsigned char>(value.data[i])));
            out += buffer;
            column += 2;
            if (i + 1 < value.data.size()) {
                out.push_back(',');
                ++column;
                // Breaks only after a comma with bytes still to come, so the last line never ends
                // in '\'. A continuation line holds 25 bytes: 2 + 25 * 3 = 77 passes the limit,
                // and the '\' makes 78 characters.
                if (column > 75) {
                    out += "\\\n  ";
                    column = 2;
                }
            }
        }
    }
    out.push_back('\n');
}

// A key's section: its full path, then its values. A key without values
// whose subkeys are written is left out: their paths create it again, and
// a deep chain of keys would otherwise repeat every path prefix once per
// level.
void AppendSection(std::string& out, const std::string& path, const RegKeyNode& key, bool isRoot) {
    // A leaf without values must be written, since no other line would create it again. Each
    // RegTree has its roots from the start, so an empty one needs no line.
    const bool implied = key.Values().empty() && (isRoot || !key.Subkeys().empty());
    if (implied) {
        return;
    }
    out.push_back('[');
    out += path;
    out += "]\n";
    for (const RegValue& value : key.Values()) {
        AppendValue(out, value);
    }
    out.push_back('\n');
}

// Every key below `root`, parents before children, subkeys in their order;
// with a stack of its own, since keys may nest deeper than the call stack.
void AppendTree(std::string& out, std::string& path, const RegKeyNode& root) {
    struct Level {
        const RegKeyNode* key;
        std::map<std::string, std::unique_ptr<RegKeyNode>>::const_iterator next;
        std::size_t pathSize;  // the path's length before this key's name
    };
    AppendSection(out, path, root, true);
    std::vector<Level> levels{{&root, root.Subkeys().begin(), path.size()}};
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next == level.key->Subkeys().end()) {
            // Cuts the shared path back to the parent's: "HKEY_CURRENT_USER" plus "\Software"
            // returns from 26 to 17 characters.
            path.resize(level.pathSize);
            levels.pop_back();
            continue;
        }
        // The iterator is advanced before the push below, which may reallocate the vector and
        // leave `level` dangling.
        const RegKeyNode& child = *(level.next++)->second;
        const std::size_t pathSize = path.size();
        path.push_back('\\');
        path += child.Name();
        AppendSection(out, path, child, false);
        levels.push_back({&child, child.Subkeys().begin(), pathSize});
    }
}

}  // namespace

// An empty tree gives just the header and a blank line, which ParseRegFile reads back as an empty
// registry.
std::string FormatRegFile(const RegTree& tree) {
    std::string out(kHeader);
    out += "\n\n";
    for (HKEY root : RegTree::kRoots) {
        std::string path = RegTree::RootName(root);
        AppendTree(out, path, *tree.Root(root));
    }
    return out;
}

}  // namespace qm::platform
