/*
 * Escapes text so that it stays on one line, in C's notation or as a JSON string. The two C forms
 * share one byte-by-byte helper and differ in the outer quotes and in whether inner double quotes
 * are escaped; JSON has its own loop because its control escapes are hexadecimal. The encoding is
 * not checked, so bytes from 0x80 up pass through unchanged.
 */
#include "platform/text/Quote.h"

namespace qm::platform {

namespace {
void AppendEscaped(std::string& out, std::string_view text, bool quotes) {
    static constexpr char kOctal[] = "01234567";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((quotes && c == '"') || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7F) {
            // Always three digits, so a digit after it cannot join in.
            out.push_back('\\');
            // Two bits, then three, then three: 0x1B gives 0, 3, 3 and is written \033.
            out.push_back(kOctal[byte >> 6]);
            out.push_back(kOctal[(byte >> 3) & 7]);
            out.push_back(kOctal[byte & 7]);
        } else {
            out.push_back(c);  // UTF-8 and Windows-1252 bytes stay as they are
        }
    }
}
}  // namespace

std::string CQuote(std::string_view text) {
    std::string out = "\"";
    AppendEscaped(out, text, true);
    out.push_back('"');
    return out;
}

std::string CEscape(std::string_view text) {
    std::string out;
    AppendEscaped(out, text, false);
    return out;
}

void AppendJsonQuoted(std::string& out, std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

}  // namespace qm::platform
