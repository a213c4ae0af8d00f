/*
 * Turns lines of gdb's MI output into records and converts expressions and printed values between
 * the form the debugger's callers use and gdb's own. A line goes through ParseMiRecord, and
 * MiField can then pick one quoted field out of the record's rest. AdaptExpression notes in a
 * GdbExpression whether a string is wanted and whether it is wide, and AdaptValue needs that same
 * object to read what gdb printed for it. Quoted text is decoded by ReadCString throughout. The
 * functions share no state, and input that cannot be parsed gives nullopt.
 */
#include "host/standin/debugger/GdbMiOutput.h"

#include "platform/text/Ascii.h"
#include "platform/text/Quote.h"

namespace qm::host::standin {

namespace {
bool IsHex(char c) {
    return platform::IsAsciiHexDigit(c);
}

// Valid only for a character IsHex accepts. Setting bit 0x20 lowers a letter first, so 'B' becomes
// 'b' and gives 11.
unsigned HexValue(char c) {
    return static_cast<unsigned>(platform::IsAsciiDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
}

// The lead byte carries the length and the top bits, each later byte six more: 0x20AC becomes E2
// 82 AC. Halves of a surrogate pair are not joined; each would come out as its own three bytes.
void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// `pos` may equal the size but not exceed it, as substr would throw. A tail shorter than the
// prefix compares unequal.
bool StartsWith(std::string_view text, std::size_t pos, std::string_view prefix) {
    return text.substr(pos, prefix.size()) == prefix;
}

// gdb prints a string as segments: more quoted text after ", " and, where
// the limit cut a multi-byte character short, its bytes as
// "<incomplete sequence \303>". Appends what follows the first segment.
void ReadStringTail(std::string_view value, std::size_t pos, bool wide, std::string& text) {
    constexpr std::string_view kIncomplete = ", <incomplete sequence ";
    for (;;) {
        if (StartsWith(value, pos, kIncomplete)) {
            std::size_t end = value.find('>', pos);
            if (end == std::string_view::npos) {
                return;
            }
            std::size_t start = pos + kIncomplete.size();
            // The octal escapes between the marker and '>' are put in quotes so that ReadCString
            // can decode them like any other segment.
            std::string quoted = "\"" + std::string(value.substr(start, end - start)) + "\"";
            std::size_t at = 0;
            if (auto bytes = ReadCString(quoted, at, wide)) {
                text += *bytes;
            }
            pos = end + 1;
            continue;
        }
        // Steps over ", " before it is known to be there; the test below checks both the separator
        // and the bound before the quote is read. The loop skips the prefix of a wide segment, as
        // in `, u"text"`.
        std::size_t next = pos + 2;
        while (next < value.size() &&
               (value[next] == 'u' || value[next] == 'U' || value[next] == 'L')) {
            ++next;
        }
        if (StartsWith(value, pos, ", ") && next < value.size() && value[next] == '"') {
            auto more = ReadCString(value, next, wide);
            if (!more) {
                return;
            }
            text += *more;
            pos = next;
            continue;
        }
        // Anything else, such as the "..." of a cut string, ends the text.
        return;
    }
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}
}  // namespace

// For `12^done,value="5"` the token is "12", the kind '^', the name "done" and the rest
// `value="5"`. An empty line, digits alone or an unknown kind, such as the "(gdb)" prompt, gives
// nullopt.
std::optional<MiRecord> ParseMiRecord(std::string_view line) {
    MiRecord record;
    std::size_t pos = 0;
    while (pos < line.size() && platform::IsAsciiDigit(line[pos])) {
        ++pos;
    }
    record.token = std::string(line.substr(0, pos));
    if (pos >= line.size()) {
        return std::nullopt;
    }
    record.kind = line[pos++];
    switch (record.kind) {
        case '~':
        case '@':
        // Stream records have no result class, so `name` carries their decoded text and `rest`
        // stays empty.
        case '&': {
            auto text = ReadCString(line, pos);
            if (!text) {
                return std::nullopt;
            }
            record.name = *text;
            return record;
        }
        case '^':
        case '*':
        case '=':
        case '+': {
            auto comma = line.find(',', pos);
            // Without a comma the count is huge, and substr cuts it to the end of the line.
            record.name = std::string(line.substr(pos, comma - pos));
            if (comma != std::string_view::npos) {
                record.rest = std::string(line.substr(comma + 1));
            }
            return record;
        }
        default:
            return std::nullopt;
    }
}

std::string MiQuote(std::string_view text) {
    return platform::CQuote(text);
}

std::string MiArgument(std::string_view text) {
    // No blank, control character, quote, backslash or byte above 0x7F, and
    // no leading "-", which MI could take for an option.
    static constexpr std::string_view kSafe = "_.->()*+,&[]:<=!~/%^|?$@#{}";
    // Empty text is not plain either: sent bare, it would vanish from the command line.
    bool plain = !text.empty() && text[0] != '-';
    for (char c : text) {
        bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        plain = plain && (alnum || kSafe.find(c) != std::string_view::npos);
    }
    return plain ? std::string(text) : MiQuote(text);
}

// `pos` must be at the opening quote. It moves just past the closing one on success and stays put
// on failure, so a caller can go on reading from it. Text that ends before the closing quote gives
// nullopt, not a partial string.
std::optional<std::string> ReadCString(std::string_view text, std::size_t& pos, bool wide) {
    if (pos >= text.size() || text[pos] != '"') {
        return std::nullopt;
    }
    std::string out;
    for (std::size_t i = pos + 1; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            pos = i + 1;
            return out;
        }
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        if (++i >= text.size()) {
            break;
        }
        char e = text[i];
        unsigned code = 0;
        bool numeric = false;
        // The one-letter escapes and what they stand for.
        static constexpr std::string_view kLetters = "n\nt\tr\ra\ab\bf\fv\ve\033";
        std::size_t letter = kLetters.find(e);
        // Letters sit at even positions, each followed by its character. The parity test keeps a
        // raw control character after a backslash from matching the second half of a pair.
        if (letter != std::string_view::npos && letter % 2 == 0) {
            out.push_back(kLetters[letter + 1]);
            continue;
        }
        switch (e) {
            case 'x':
                numeric = true;
                // A hex escape takes as many digits as follow, while an octal one stops after
                // three: `\3031` is the byte 0xC3 and then the character '1'.
                while (i + 1 < text.size() && IsHex(text[i + 1])) {
                    code = code * 16 + HexValue(text[++i]);
                }
                break;
            default:
                if (e >= '0' && e <= '7') {
                    numeric = true;
                    code = static_cast<unsigned>(e - '0');
                    for (int n = 1;
                         n < 3 && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7';
                         ++n) {
                        code = code * 8 + static_cast<unsigned>(text[++i] - '0');
                    }
                } else {
                    out.push_back(e);  // \\ \" \' \? and anything unknown
                }
        }
        if (numeric) {
            // In a wide string the number is a character code, so `\351` (0xE9) becomes the two
            // UTF-8 bytes C3 A9. In a narrow one it is a byte of the string and is kept as it is.
            if (wide) {
                AppendUtf8(out, code);
            } else {
                out.push_back(static_cast<char>(code & 0xFF));
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> MiField(std::string_view rest, std::string_view name) {
    std::string key = std::string(name) + "=\"";
    for (std::size_t at = 0; (at = rest.find(key, at)) != std::string_view::npos; ++at) {
        // The name must start the text or follow a comma, so looking for `value` passes over
        // `xvalue="1"`. A field right after an opening brace is not matched. Quotes inside a value
        // are escaped, so the key cannot match there.
        if (at == 0 || rest[at - 1] == ',') {
            // Points at the key's last character, the opening quote ReadCString expects.
            std::size_t pos = at + key.size() - 1;
            return ReadCString(rest, pos);
        }
    }
    return std::nullopt;
}

GdbExpression AdaptExpression(std::string_view expression) {
    GdbExpression out;
    if (EndsWith(expression, ",su")) {
        // The parentheses make the cast cover the whole expression: `p+1,su` becomes `(char16_t
        // *)(p+1)`, so the addition still uses p's own type.
        out.text = "(char16_t *)(" + std::string(expression.substr(0, expression.size() - 3)) + ")";
        out.asString = true;
        out.wide = true;
    } else if (EndsWith(expression, ",s")) {
        out.text = std::string(expression.substr(0, expression.size() - 2));
        out.asString = true;
    } else {
        out.text = std::string(expression);
    }
    return out;
}

std::optional<std::string> AdaptValue(std::string_view value, const GdbExpression& expression) {
    if (expression.asString) {
        // "0x4052a0 \"text\"..." or "0x4052a0 u\"text\""; a null or unreadable
        // pointer prints no string at all.
        auto quote = value.find('"');
        if (quote == std::string_view::npos) {
            return std::nullopt;
        }
        auto text = ReadCString(value, quote, expression.wide);
        if (!text) {
            return std::nullopt;
        }
        // `quote` now stands after the first segment's closing quote, which is where the tail
        // begins.
        ReadStringTail(value, quote, expression.wide, *text);
        // The text is put between quotes without escaping it again, so a quote inside it appears
        // bare.
        return "\"" + *text + "\"";
    }
    if (value == "true") {
        return "1";
    }
    if (value == "false") {
        return "0";
    }
    // Requires a digit after "0x". A pointer to a function, `0x4011d6 <main+4>`, is cut to
    // `0x4011d6`.
    if (value.size() > 2 && value[0] == '0' && value[1] == 'x' && IsHex(value[2])) {
        std::size_t end = 2;
        while (end < value.size() && IsHex(value[end])) {
            ++end;
        }
        return std::string(value.substr(0, end));  // drops " \"text\"" and "<symbol+off>"
    }
    // A char16_t prints as "97 u'a'": a 16-bit element is read as a number.
    auto blank = value.find(" u'");
    if (blank != std::string_view::npos && blank > 0) {
        bool number = true;
        // Everything before the blank must be digits, after an optional minus sign. Other text
        // that merely contains ` u'` is returned whole.
        for (std::size_t i = value[0] == '-' ? 1 : 0; i < blank; ++i) {
            number = number && platform::IsAsciiDigit(value[i]);
        }
        if (number) {
            return std::string(value.substr(0, blank));
        }
    }
    return std::string(value);
}

}  // namespace qm::host::standin
