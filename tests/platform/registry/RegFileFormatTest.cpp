/*
 * Checks the reader and writer of the REGEDIT4 text format, which holds a registry tree as a file.
 * Known text is parsed and its values compared byte by byte, a tree built in code is written and
 * read back, and faulty input must be refused with its line number. The last test damages a sample
 * at random and expects either a proper error or text that survives another round of reading and
 * writing.
 */
#include <gtest/gtest.h>

#include "platform/registry/RegFileFormat.h"

namespace qm::platform {
namespace {

TEST(RegFileFormatTest, ReadsEveryValueForm) {
    // Line ends mix CRLF and LF, and the hex value goes on in a second line after its backslash.
    const char* text =
        "REGEDIT4\r\n"
        "\r\n"
        "; a comment\n"
        "[HKEY_CURRENT_USER\\Software\\Test]\n"
        "\"text\"=\"a \\\\ b \\\" c\"\n"
        "@=\"default\"\n"
        "\"count\"=dword:0000000a\n"
        "\"raw\"=hex:01,02,\\\n"
        "  ff\n"
        "\"multi\"=hex(7):61,00,00\n";
    RegTree tree;
    RegParseError error;
    ASSERT_TRUE(ParseRegFile(text, tree, error)) << error.line << ": " << error.message;
    // Keys are found whatever their case, while the check below expects the name as the file
    // spells it.
    RegKeyNode* key = tree.Find(HKEY_CURRENT_USER, {"SOFTWARE", "test"});
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->Name(), "Test");
    ASSERT_NE(key->FindValue("TEXT"), nullptr);
    // Text is stored with its closing zero: nine characters and the zero make ten bytes. The
    // length is given so that the zero becomes part of the expected string.
    EXPECT_EQ(key->FindValue("text")->data, std::string("a \\ b \" c\0", 10));
    // The @ line is the default value of the key, kept under the empty name.
    EXPECT_EQ(key->FindValue("")->data, std::string("default\0", 8));
    EXPECT_EQ(key->FindValue("count")->type, REG_DWORD);
    // A dword is written as a number but stored with its lowest byte first, so 0000000a becomes 0a
    // 00 00 00.
    EXPECT_EQ(key->FindValue("count")->data, std::string("\x0a\0\0\0", 4));
    EXPECT_EQ(key->FindValue("raw")->data, "\x01\x02\xff");
    EXPECT_EQ(key->FindValue("multi")->type, REG_MULTI_SZ);
}

TEST(RegFileFormatTest, FormatReadsBackByteForByte) {
    RegTree tree;
    bool created = false;
    RegKeyNode& key = tree.Root(HKEY_CURRENT_USER)->AddSubkey("Soft", created);
    ASSERT_TRUE(key.SetValue("plain", REG_SZ, std::string("x \"q\" \\path\0", 13)));
    // A zero inside the text, a line break or a missing closing zero cannot be shown by a plain
    // quoted line, yet all three must come back unchanged. The value without a terminator must not
    // gain one on the way.
    ASSERT_TRUE(key.SetValue("nul inside", REG_SZ, std::string("a\0b\0", 4)));
    ASSERT_TRUE(key.SetValue("newline", REG_SZ, std::string("a\nb\0", 4)));
    ASSERT_TRUE(key.SetValue("no terminator", REG_SZ, "abc"));
    ASSERT_TRUE(key.SetValue("", REG_SZ, std::string("dflt\0", 5)));
    ASSERT_TRUE(key.SetValue("dw", REG_DWORD, std::string("\x78\x56\x34\x12", 4)));
    ASSERT_TRUE(key.SetValue("long", REG_BINARY, std::string(100, '\x7f')));
    // The backslash is the escape character in names as well, so it has to be escaped on writing
    // and restored on reading.
    ASSERT_TRUE(key.SetValue("back\\slash\\name", REG_SZ, std::string("v\0", 2)));
    key.AddSubkey("Empty", created);
    ASSERT_TRUE(
        tree.Root(HKEY_LOCAL_MACHINE)->SetValue("rootvalue", REG_SZ, std::string("r\0", 2)));

    std::string text = FormatRegFile(tree);
    // The bytes 78 56 34 12 read as the number 12345678, lowest byte first.
    EXPECT_NE(text.find("\"dw\"=dword:12345678\n"), std::string::npos) << text;
    // A key without values or subkeys needs a line of its own, or it would be lost.
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Soft\\Empty]\n"), std::string::npos) << text;

    RegTree back;
    RegParseError error;
    ASSERT_TRUE(ParseRegFile(text, back, error)) << error.line << ": " << error.message << "\n"
                                                 << text;
    // Writing the tree that was read must give the same text, which also fixes the order of keys
    // and values.
    EXPECT_EQ(FormatRegFile(back), text);
    RegKeyNode* soft = back.Find(HKEY_CURRENT_USER, {"soft"});
    ASSERT_NE(soft, nullptr);
    // Equal sizes are asserted first, because the loop uses one index for both lists.
    ASSERT_EQ(soft->Values().size(), key.Values().size());
    for (std::size_t i = 0; i < key.Values().size(); ++i) {
        SCOPED_TRACE(key.Values()[i].name);
        EXPECT_EQ(soft->Values()[i].name, key.Values()[i].name);
        EXPECT_EQ(soft->Values()[i].type, key.Values()[i].type);
        EXPECT_EQ(soft->Values()[i].data, key.Values()[i].data);
    }
    EXPECT_NE(soft->FindSubkey("empty"), nullptr);
}

TEST(RegFileFormatTest, EmptyTextIsAnEmptyRegistry) {
    RegTree tree;
    RegParseError error;
    // Empty text passes without the header line; text that has content but no header is an error,
    // as the next test shows.
    EXPECT_TRUE(ParseRegFile("", tree, error));
    EXPECT_TRUE(tree.Root(HKEY_CURRENT_USER)->Subkeys().empty());
}

TEST(RegFileFormatTest, BadInputNamesTheLine) {
    struct Case {
        const char* name;
        std::string text;
        int line;
    };
    // Lines count from 1. An entry cut off by the end of the text is reported at the line it
    // stands on, such as 3 for the hex value whose backslash has no line after it. The forms with
    // a minus sign, which delete keys or values in such files, are refused and not skipped.
    const Case cases[] = {
        {"no header", "[HKEY_CURRENT_USER\\a]\n", 1},
        {"junk line", "REGEDIT4\n[HKEY_CURRENT_USER\\a]\n\"x\"=\"1\"\njunk here\n", 4},
        {"value before key", "REGEDIT4\n\"x\"=\"1\"\n", 2},
        {"unknown root", "REGEDIT4\n\n[HKEY_NOWHERE\\a]\n", 3},
        {"unclosed key", "REGEDIT4\n[HKEY_CURRENT_USER\\a\n", 2},
        {"empty key name", "REGEDIT4\n[HKEY_CURRENT_USER\\a\\\\b]\n", 2},
        {"truncated text", "REGEDIT4\n[HKEY_CURRENT_USER\\a]\n\"x\"=\"abc", 3},
        {"truncated name", "REGEDIT4\n[HKEY_CURRENT_USER\\a]\n\"x", 3},
        {"truncated hex", "REGEDIT4\n[HKEY_CURRENT_USER\\a]\n\"x\"=hex:01,\\", 3},
        {"bad dword", "REGEDIT4\n[HKEY_CURRENT_USER\\a]\n\"x\"=dword:12345678a\n", 3},
        {"bad hex byte", "REGEDIT4\n[HKEY_CURRENT_USER\\a]\n\"x\"=hex:0g\n", 3},
        {"deletion", "REGEDIT4\n[-HKEY_CURRENT_USER\\a]\n", 2},
        {"value deletion", "REGEDIT4\n[HKEY_CURRENT_USER\\a]\n\"x\"=-\n", 3},
        {"text after value", "REGEDIT4\n[HKEY_CURRENT_USER\\a]\n\"x\"=\"1\" 2\n", 3},
        {"no equals", "REGEDIT4\n[HKEY_CURRENT_USER\\a]\n\"x\" \"1\"\n", 3},
        {"binary junk", std::string("REGEDIT4\n[HKEY_CURRENT_USER\\a]\n\x01\x02\n", 34), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegTree tree;
        RegParseError error;
        EXPECT_FALSE(ParseRegFile(c.text, tree, error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_FALSE(error.message.empty());
    }
}

}  // namespace
}  // namespace qm::platform

namespace qm::platform {
namespace {

// Mangled files never crash the reader; what it reads, it writes back the
// same way.
TEST(RegFileFormatTest, MangledFilesFailCleanlyOrRoundTrip) {
    const std::string sample =
        "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\A]\n\"text\"=\"a \\\\ \\\" b\"\n"
        "@=\"d\"\n\"n\"=dword:0000000a\n\"h\"=hex(7):61,00,\\\n  62,00,00\n\n"
        "[HKEY_LOCAL_MACHINE\\B\\C]\n\"x\"=hex:ff\n";
    // The list has a NUL in the middle, so its length comes from sizeof less the closing zero;
    // strlen would stop halfway.
    const char alphabet[] = "[]\\\"@=:,;-\n\r\0 aZ09xhexdword()";
    // A fixed seed gives the same 3000 texts on every run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after a few steps, and the small remainders
        // taken below would show it, so the lowest eight are dropped.
        return seed >> 8;
    };
    for (int round = 0; round < 3000; ++round) {
        std::string text = sample;
        int edits = 1 + static_cast<int>(next() % 4);
        for (int e = 0; e < edits; ++e) {
            std::size_t at = next() % text.size();
            switch (next() % 3) {
                case 0:
                    text[at] = alphabet[next() % (sizeof alphabet - 1)];
                    break;
                case 1:
                    // Takes out one to eight characters; erase stops at the end of the text by
                    // itself when fewer are left.
                    text.erase(at, 1 + next() % 8);
                    break;
                default:
                    text.insert(at, 1, alphabet[next() % (sizeof alphabet - 1)]);
            }
            // The next edit takes a remainder by the size, which must not be 0.
            if (text.empty()) {
                text = "x";
            }
        }
        SCOPED_TRACE(text);
        RegTree tree;
        RegParseError error;
        if (!ParseRegFile(text, tree, error)) {
            EXPECT_GT(error.line, 0);
            EXPECT_FALSE(error.message.empty());
            continue;
        }
        std::string written = FormatRegFile(tree);
        RegTree back;
        ASSERT_TRUE(ParseRegFile(written, back, error)) << error.line << ": " << error.message;
        // The second text is compared with the first written one, not with the damaged input,
        // whose spacing and comments need not survive.
        EXPECT_EQ(FormatRegFile(back), written);
    }
}

}  // namespace
}  // namespace qm::platform
