/*
 * Converts between UTF-8, UTF-16 and Windows-1252, cuts text at character boundaries and escapes
 * paths for printing. Narrow text is judged position by position: DecodeUtf8 accepts a whole
 * sequence or returns 0, and on 0 the narrow converters read that single byte as Windows-1252 and
 * try again at the next. One text may therefore mix both encodings, and no byte makes a conversion
 * fail. The cutting and escaping functions rely on the same decoder, so all of them agree on what
 * counts as valid. Nothing is kept between calls.
 */
#include "platform/text/Encoding.h"

#include <cstdint>

namespace qm::platform {

namespace {

// Windows-1252 0x80..0x9F; the five unassigned positions map to themselves
// as C1 controls, as Windows' own conversion does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t Cp1252(unsigned char byte) {
    // Outside the table a byte equals its code point: 0xE9 gives U+00E9, while 0x80 is looked up
    // and gives U+20AC.
    return (byte >= 0x80 && byte < 0xA0) ? kCp1252High[byte - 0x80] : char16_t{byte};
}

// Length of the valid UTF-8 sequence at `i` and its code point, or 0.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& cp) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // Read without a bounds check, so callers must pass an `i` below text.size().
    unsigned char lead = byte(i);
    std::size_t len = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    }
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
        cp = lead & 0x1Fu;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
        cp = lead & 0x0Fu;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
        cp = lead & 0x07u;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as invalid, which also keeps the loop below
    // in bounds.
    if (i + len > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < len; ++k) {
        unsigned char next = byte(i + k);
        if ((next & 0xC0u) != 0x80u) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (next & 0x3Fu);
    }
    // `min` refuses overlong forms: E0 80 AF decodes to 0x2F, below 0x800. Surrogates and values
    // past U+10FFFF are refused too; `cp` has been overwritten by then, so callers must go by the
    // returned length.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return len;
}

}  // namespace

std::u16string NarrowToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input: no byte yields more than one UTF-16 unit, and a four-byte sequence
    // yields two.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // A run of ASCII, most of any text, in one step.
        std::size_t run = i;
        while (run < text.size() && static_cast<unsigned char>(text[run]) < 0x80) {
            ++run;
        }
        if (run > i) {
            const std::size_t at = out.size();
            out.resize(at + (run - i));
            for (std::size_t k = i; k < run; ++k) {
                out[at + (k - i)] = static_cast<char16_t>(text[k]);
            }
            i = run;
            continue;
        }
        char32_t cp = 0;
        std::size_t len = DecodeUtf8(text, i, cp);
        if (len == 0) {
            out += Cp1252(static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        // Split into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits give 0xD83D and
        // lower ten bits 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += len;
    }
    return out;
}

void AppendNarrowAsUtf8(std::string& out, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Runs of ASCII and valid sequences are copied in one go.
        std::size_t run = i;
        char32_t cp = 0;
        while (run < text.size()) {
            if (static_cast<unsigned char>(text[run]) < 0x80) {
                ++run;
                continue;
            }
            std::size_t len = DecodeUtf8(text, run, cp);
            if (len == 0) {
                break;
            }
            run += len;
        }
        out.append(text.data() + i, run - i);
        i = run;
        if (i < text.size()) {
            // Not UTF-8: the Windows-1252 character, encoded.
            const char16_t c = Cp1252(static_cast<unsigned char>(text[i]));
            // ASCII was taken by the run above, so `c` is at least 0x80 and needs two or three
            // bytes: 0xE9 becomes C3 A9, 0x80 becomes E2 82 AC.
            if (c < 0x800) {
                out += static_cast<char>(0xC0 | (c >> 6));
                out += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                out += static_cast<char>(0xE0 | (c >> 12));
                out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
            ++i;
        }
    }
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t run = i;
        while (run < text.size() && text[run] < 0x80) {
            ++run;
        }
        if (run > i) {
            const std::size_t at = out.size();
            out.resize(at + (run - i));
            for (std::size_t k = i; k < run; ++k) {
                out[at + (k - i)] = static_cast<char>(text[k]);
            }
            i = run - 1;  // the loop steps past the run
            continue;
        }
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Reverses the split: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
            // step of `i` skips the low half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // A surrogate without its partner has no valid UTF-8 form, so it becomes the
            // replacement character and the original unit is lost.
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::size_t Utf8SafeCut(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) {
        return text.size();
    }
    // Walk back over at most three continuation bytes to the lead byte; cut
    // before it when its sequence would reach past the limit.
    std::size_t lead = limit;
    // text[lead] starts as the first byte that would be dropped; it exists because the text is
    // longer than `limit`.
    for (int k = 0; k < 3 && lead > 0 && (static_cast<unsigned char>(text[lead]) & 0xC0u) == 0x80u;
         ++k) {
        --lead;
    }
    char32_t cp = 0;
    std::size_t len = DecodeUtf8(text, lead, cp);
    // For 61 E2 82 AC and limit 3, `lead` walks back to 1 and 1 + 3 passes 3, so the cut is at 1.
    // With lead == limit nothing is split, and bytes that are not valid UTF-8 are cut at the limit
    // itself.
    if (len > 1 && lead < limit && lead + len > limit) {
        return lead;
    }
    return limit;
}

void AppendPrintablePath(std::string& out, std::string_view path) {
    const auto printable = [&path] {
        for (std::size_t i = 0; i < path.size();) {
            const auto byte = static_cast<unsigned char>(path[i]);
            char32_t cp = 0;
            if (byte < 0x20 || byte == 0x7F) {
                return false;
            }
            const std::size_t len = byte < 0x80 ? 1 : DecodeUtf8(path, i, cp);
            if (len == 0) {
                return false;
            }
            i += len;
        }
        return true;
    };
    // A path with nothing to escape is appended unchanged, backslashes included; they are doubled
    // only when something else forces the escaped form.
    if (printable()) {
        out += path;
        return;
    }
    static constexpr char kOctal[] = "01234567";
    const auto octal = [&out](unsigned char byte) {
        // Three digits every time, so a digit that follows in the path cannot be read as part of
        // the escape: 0x1B becomes \033.
        out += '\\';
        out += kOctal[byte >> 6];
        out += kOctal[(byte >> 3) & 7];
        out += kOctal[byte & 7];
    };
    for (std::size_t i = 0; i < path.size();) {
        const char c = path[i];
        const auto byte = static_cast<unsigned char>(c);
        char32_t cp = 0;
        const std::size_t len = byte < 0x80 ? 1 : DecodeUtf8(path, i, cp);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7F || len == 0) {
            octal(byte);
        } else {
            out.append(path.substr(i, len));
            i += len;
            continue;
        }
        // Each escape stands for one byte, so the bytes after an invalid lead are judged afresh.
        ++i;
    }
}

}  // namespace qm::platform
