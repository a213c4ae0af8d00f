#include <gtest/gtest.h>

#include "host/standin/debugger/GdbMiOutput.h"

namespace qm::host::standin {
namespace {

TEST(GdbMiOutputTest, SplitsRecordsIntoTokenKindClassAndRest) {
    auto done = ParseMiRecord("12^done,value=\"0x4052a0\"");
    ASSERT_TRUE(done);
    EXPECT_EQ(done->token, "12");
    EXPECT_EQ(done->kind, '^');
    EXPECT_EQ(done->name, "done");
    EXPECT_EQ(MiField(done->rest, "value"), "0x4052a0");

    auto stopped = ParseMiRecord("*stopped,reason=\"exited-normally\"");
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->token, "");
    EXPECT_EQ(MiField(stopped->rest, "reason"), "exited-normally");

    // A stream record has no class, so its decoded text arrives in name, with the escaped quotes
    // and line end turned back into real characters.
    auto console = ParseMiRecord("~\"Breakpoint 1, \\\"x\\\"\\n\"");
    ASSERT_TRUE(console);
    EXPECT_EQ(console->name, "Breakpoint 1, \"x\"\n");

    EXPECT_FALSE(ParseMiRecord("(gdb) "));
    EXPECT_FALSE(ParseMiRecord(""));
    // The number inside the bkpt tuple is nested, and xnumber merely ends in the wanted name, so
    // neither may match.
    EXPECT_EQ(MiField("bkpt={number=\"1\"},xnumber=\"2\"", "number"), std::nullopt)
        << "only top-level fields";
}

TEST(GdbMiOutputTest, QuotesAndUnquotesCStrings) {
    EXPECT_EQ(MiQuote("a \"b\" \\c"), "\"a \\\"b\\\" \\\\c\"");
    struct Case {
        const char* quoted;
        bool wide;
        std::optional<std::string> text;
    };
    // Octal \101 is 65, an 'A', and \0 must not end the text, which is why that expected value is
    // built up from pieces. A narrow \200 stays the raw byte 0x80, but a wide \351 is the unit
    // 0xE9 and comes out as the two UTF-8 bytes C3 A9. A missing opening or closing quote gives no
    // text at all.
    const Case cases[] = {
        {"\"plain\"", false, "plain"},
        {"\"tab\\there\\n\"", false, "tab\there\n"},
        {"\"\\a\\b\\f\\v\\r\\e\\?\\'\"", false, "\a\b\f\v\r\033?'"},
        {"\"oct\\200\\0\\101\"", false, std::string("oct\x80") + '\0' + "A"},
        {"\"hex\\x41\"", false, "hexA"},
        {"\"wide\\351\"", true, "wide\xC3\xA9"},  // é as a UTF-16 unit
        {"\"open", false, std::nullopt},
        {"none", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quoted);
        std::size_t pos = 0;
        EXPECT_EQ(ReadCString(c.quoted, pos, c.wide), c.text);
    }
}

TEST(GdbMiOutputTest, AdaptsTheDisplaySuffixesAndTheValueForms) {
    auto narrow = AdaptExpression("(char *)((s)._Ptr+100),s");
    EXPECT_EQ(narrow.text, "(char *)((s)._Ptr+100)");
    EXPECT_TRUE(narrow.asString);
    // The su suffix is not passed on to gdb; a cast to char16_t * takes its place, with the
    // expression in parentheses so that the cast covers all of it.
    auto wide = AdaptExpression("((b).m_str+0),su");
    EXPECT_EQ(wide.text, "(char16_t *)(((b).m_str+0))");
    EXPECT_TRUE(wide.wide);
    auto plain = AdaptExpression("(v)._Size");
    EXPECT_EQ(plain.text, "(v)._Size");
    EXPECT_FALSE(plain.asString);

    struct Case {
        const char* printed;
        bool asString;
        std::optional<std::string> shown;
    };
    // Without asString a pointer keeps just its address, and a u'' character just its number,
    // while a narrow character keeps both parts. With asString the address, the u prefix and the
    // trailing dots go, the outer quotes stay and the inner ones lose their backslashes. A null or
    // unreadable pointer has no string to show.
    const Case cases[] = {
        {"0x4052a0 \"text\"", false, "0x4052a0"},
        {"0x4052a0 <table+16>", false, "0x4052a0"},
        {"0x0", false, "0x0"},
        {"true", false, "1"},
        {"false", false, "0"},
        {"97 'a'", false, "97 'a'"},
        {"97 u'a'", false, "97"},
        {"-3 u'\\375'", false, "-3"},
        {"{_Next = 0x1, _Value = 2}", false, "{_Next = 0x1, _Value = 2}"},
        {"1.5", false, "1.5"},
        {"0x4052a0 \"say \\\"hi\\\"\"...", true, "\"say \"hi\"\""},
        {"0x4052a0 u\"wide\"", true, "\"wide\""},
        {"0x4052a0 \"\"", true, "\"\""},
        {"0x0", true, std::nullopt},
        {"0x1234 <error: Cannot access memory at address 0x1234>", true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        GdbExpression expression{"e", c.asString, false};
        EXPECT_EQ(AdaptValue(c.printed, expression), c.shown);
    }
}

TEST(GdbMiOutputTest, ArgumentsAreQuotedUnlessPlainWords) {
    const char* plain[] = {"(x)._Head->_Next", "*((v)._First+12)", "(t)._Tr._Head->_Left=0x4052a0",
                           "a!=b"};
    for (const char* text : plain) {
        EXPECT_EQ(MiArgument(text), text);
    }
    // A dash matters at the start, where it would read as an option; the one inside -> in the
    // plain list needs no quotes.
    const char* quoted[] = {"",      "a b",         "a\nb", "a\rb", "a\tb",       "x\x01y",
                            "\"s\"", "back\\slash", "it's", "-1",   "caf\xC3\xA9"};
    for (const char* text : quoted) {
        SCOPED_TRACE(text);
        EXPECT_EQ(MiArgument(text), MiQuote(text));
    }
}

}  // namespace
}  // namespace qm::host::standin
