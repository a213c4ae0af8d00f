/*
 * Checks the conversions between narrow text, UTF-16 and UTF-8, and the printing of paths on one
 * line. Narrow text is read as UTF-8 where it is valid, and a byte that fits no valid sequence is
 * read as Windows-1252, so decoding has a result for every byte string tried. The one-step
 * conversion is held to the two-step one, which serves as its reference.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/text/Encoding.h"

namespace qm::platform {
namespace {

TEST(Encoding, DecodesUtf8AndReadsInvalidBytesAsWindows1252) {
    struct Case {
        const char* name;
        std::string narrow;
        std::u16string wide;
    };
    // An invalid sequence is not replaced as a whole: each byte is read alone. E2 80 without its
    // third byte gives U+00E2 and U+20AC, and the encoded surrogate ED A0 80 gives three
    // characters. The nul case needs explicit lengths, since a plain literal would end at the nul.
    const Case cases[] = {
        {"ascii", "plain", u"plain"},
        {"utf-8", "na\xC3\xAFve \xE2\x80\x9C", u"na\u00EFve \u201C"},
        {"astral", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"cp1252 e-acute", "caf\xE9", u"caf\u00E9"},
        {"cp1252 quotes and euro", "\x93q\x94 \x80", u"\u201Cq\u201D \u20AC"},
        {"truncated sequence", "\xE2\x80", u"\u00E2\u20AC"},
        {"overlong form", "\xC0\xAF", u"\u00C0\u00AF"},
        {"surrogate encoded", "\xED\xA0\x80", u"\u00ED\u00A0\u20AC"},
        {"nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NarrowToUtf16(c.narrow), c.wide);
    }
}

TEST(Encoding, RoundTripsThroughUtf16) {
    std::string text = "x \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80";
    EXPECT_EQ(Utf16ToUtf8(NarrowToUtf16(text)), text);
    // A lone surrogate has no UTF-8 form, so it comes out as U+FFFD, the bytes EF BF BD.
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}

TEST(Encoding, SafeCutNeverSplitsACharacter) {
    std::string text = "ab\xE2\x82\xAC";  // a, b, euro sign (3 bytes)
    EXPECT_EQ(Utf8SafeCut(text, 10), text.size());
    EXPECT_EQ(Utf8SafeCut(text, 2), 2u);
    // The euro sign takes bytes 2 to 4, so limits 3 and 4 fall inside it and the cut moves back to
    // 2. A limit past the end gives the whole size, 5.
    EXPECT_EQ(Utf8SafeCut(text, 3), 2u);
    EXPECT_EQ(Utf8SafeCut(text, 4), 2u);
    EXPECT_EQ(Utf8SafeCut("abc\xE9xyz", 4), 4u);  // Windows-1252 byte: cut anywhere
}

}  // namespace
}  // namespace qm::platform

namespace qm::platform {
namespace {

TEST(Encoding, NarrowToUtf8InOneStepEqualsTheRoundTripThroughUtf16) {
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::string> texts = {
        "",        "plain",        "caf\xC3\xA9",
        "caf\xE9", "\x80\x9F\xFF", "\xF0\x9F\x98\x80 and \xED\xA0\x80",
        "\xC3"};
    for (int i = 0; i < 200; ++i) {
        std::string text;
        // The remainder gives lengths from 0 to 39. Bytes drawn from the full range make mostly
        // invalid UTF-8, which is where the two ways could differ.
        for (int k = byte(random) % 40; k > 0; --k) {
            text += static_cast<char>(byte(random));
        }
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // Text already in the buffer shows that the function appends and leaves what was there.
        std::string out = "prefix ";
        AppendNarrowAsUtf8(out, text);
        EXPECT_EQ(out, "prefix " + Utf16ToUtf8(NarrowToUtf16(text)));
    }
}

}  // namespace
}  // namespace qm::platform

namespace qm::platform {
namespace {

TEST(PrintablePath, EscapesOnlyNamesThatWouldSplitOrMisreadALine) {
    const struct {
        const char* name;
        std::string path;
        // Other control and invalid bytes become three octal digits: E9 is 351 and 7F is 177. A
        // backslash is doubled only when something else in the path needs an escape, so a path
        // without escapes prints as it is.
        std::string shown;
    } cases[] = {
        {"plain", "/w/src/main.cpp", "/w/src/main.cpp"},
        {"UTF-8 and a backslash stay", "/w/caf\xC3\xA9\\x.cpp", "/w/caf\xC3\xA9\\x.cpp"},
        {"a line feed", "/w/a\nb.cpp", "/w/a\\nb.cpp"},
        {"a carriage return and a tab", "/w/\ra\tb.cpp", "/w/\\ra\\tb.cpp"},
        {"a byte that is not UTF-8", "/w/caf\xE9.cpp", "/w/caf\\351.cpp"},
        {"then a backslash is doubled", "/w/a\\b\x01.cpp", "/w/a\\\\b\\001.cpp"},
        {"DEL", std::string("/w/x\x7F"), "/w/x\\177"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = "> ";
        AppendPrintablePath(out, c.path);
        EXPECT_EQ(out, "> " + c.shown);
    }
}

}  // namespace
}  // namespace qm::platform
