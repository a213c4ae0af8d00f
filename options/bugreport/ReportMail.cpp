/*
 * Builds a mailto address from the user's text. The body goes through three steps in a fixed
 * order: valid UTF-8, uniform line breaks, percent encoding. The title skips the second, and the
 * support address is only escaped, by a looser rule.
 */
#include "options/bugreport/ReportMail.h"

#include "platform/text/Encoding.h"

namespace qm::options {

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// The delimiters a mailto address may hold unencoded besides the unreserved
// set; "@" among them.
bool IsAddressDelimiter(unsigned char c) {
    // "?" and "&" are not in the list: unescaped, they would begin or split the query.
    return std::string_view("!$'()*+,;:@").find(static_cast<char>(c)) != std::string_view::npos;
}

void AppendEscaped(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    // High half first: 0x2F gives "%2F". With a signed char, bytes from 0x80 up would index
    // outside the table.
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

std::string ValidUtf8(std::string_view text) {
    return platform::Utf16ToUtf8(platform::NarrowToUtf16(text));
}

// CR LF, a lone LF and a lone CR each become CR LF.
std::string WithCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            // The LF after a CR is skipped, so the pair gives one line break, not two.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string EncodeAddress(std::string_view address) {
    std::string out;
    for (char ch : address) {
        auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c) || IsAddressDelimiter(c)) {
            out += ch;
        } else {
            AppendEscaped(out, c);
        }
    }
    return out;
}

}  // namespace

std::string PercentEncode(std::string_view bytes) {
    std::string out;
    // An escaped byte takes three characters, so this is the most that can be needed.
    out.reserve(bytes.size() * 3);
    for (char ch : bytes) {
        auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            AppendEscaped(out, c);
        }
    }
    return out;
}

std::string BuildReportMailAddress(std::string_view supportMail, std::string_view title,
                                   std::string_view description) {
    return "mailto:" + EncodeAddress(supportMail) + "?subject=[bug%20report]%20" +
           PercentEncode(ValidUtf8(title)) +
           "&body=" + PercentEncode(WithCrLf(ValidUtf8(description)));
}

}  // namespace qm::options
