/*
 * Runs CXmlViewFormatter over small and large texts and compares the rendering, or the refusal,
 * with what each case expects. The table and size tests go through Format, which sets the text,
 * calls Tokenize and reads the text back, since a successful Tokenize has already replaced the
 * input by its rendering. Two tests keep the formatter in hand instead, to read its tokens or to
 * reset and reuse it. The last tests set the limits: long tokens and deep balanced nesting pass,
 * while runaway indentation is refused.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "stlview/xml/CXmlViewFormatter.h"

namespace qm::stlview {
namespace {

// Makes its own formatter on each call, so a case cannot depend on tokens left by the one before.
std::optional<std::string> Format(const std::string& input) {
    CXmlViewFormatter formatter;
    formatter.SetText(input);
    if (!formatter.Tokenize()) {
        // A non-fatal check, as gtest's ASSERT macros cannot be used in a function that returns a
        // value; the caller still gets its nullopt.
        EXPECT_EQ(formatter.GetText(), input) << "a failed format keeps the text";
        return std::nullopt;
    }
    return formatter.GetText();
}

// An output of nullopt differs from an empty one: blank input succeeds with an empty rendering,
// while plain text such as "hello" is refused.
struct FormatCase {
    const char* name;
    std::string input;
    std::optional<std::string> output;  // nullopt: Tokenize fails
};

TEST(CXmlViewFormatterTest, FormatsByNesting) {
    // Each level adds two spaces: in the siblings case r stands at column 0, a at 2 and "one" at
    // 4. The length of a text matters too: "one" gets a line of its own, but "x" and "ab" share
    // theirs with the tag or comment that follows. A closing tag that shares a line this way does
    // not close its element, so in the case with "t" the p is still open when the closing d
    // arrives, and the format fails.
    const FormatCase cases[] = {
        {"nested elements", "<root><item>value</item></root>\n",
         "<root>\r\n  <item>\r\n    value\r\n  </item>\r\n</root>\r\n"},
        {"siblings keep the level", "<r><a>one</a><b>two</b></r>",
         "<r>\r\n  <a>\r\n    one\r\n  </a>\r\n  <b>\r\n    two\r\n  </b>\r\n</r>\r\n"},
        {"empty and self-closing elements", "<r><a></a><b/></r>",
         "<r>\r\n  <a>\r\n  </a>\r\n  <b/>\r\n</r>\r\n"},
        {"short text runs into the closing tag", "<a>x</a>", "<a>\r\n  x</a>\r\n"},
        {"short text leaves its element open", "<d><p>t</p></d>", std::nullopt},
        {"entity on the line of its tag", "<a>&amp;</a>", "<a>&amp;\r\n</a>\r\n"},
        {"entity inside an element", "<r><a>&lt;</a></r>",
         "<r>\r\n  <a>&lt;\r\n  </a>\r\n</r>\r\n"},
        {"entities after a sibling keep the level", "<r><a>&amp;</a><b>&lt;</b><c>text</c></r>",
         "<r>\r\n  <a>&amp;\r\n  </a>\r\n  <b>&lt;\r\n  </b>\r\n  <c>\r\n    text\r\n  </c>\r\n"
         "</r>\r\n"},
        {"entity after text", "<r>text<x>&amp;</x></r>",
         "<r>\r\n  text\r\n  <x>&amp;\r\n  </x>\r\n</r>\r\n"},
        {"comment", "<r><!-- note --></r>", "<r>\r\n  <!-- note -->\r\n</r>\r\n"},
        {"text before a comment shares its line", "<r>ab<!--c--></r>",
         "<r>\r\n  ab<!--c-->\r\n</r>\r\n"},
        {"cdata section", "<r><![CDATA[a<b>c]]></r>", "<r>\r\n  <![CDATA[a<b>c]]>\r\n</r>\r\n"},
        {"processing instruction stays open", "<?xml version=\"1.0\"?><doc><p>text</p></doc>",
         "<?xml version=\"1.0\"?>\r\n  <doc>\r\n    <p>\r\n      text\r\n    </p>\r\n  </doc>\r\n"},
        {"control characters dropped", "<a\r\n  b=\"1\">\tv\talue</a>",
         "<a  b=\"1\">\r\n  value\r\n</a>\r\n"},
        {"names are letters only", "<h1>title</h2>", "<h1>\r\n  title\r\n</h2>\r\n"},
        {"UTF-8 text is kept", "<a>f\xC3\xBCr</a>", "<a>\r\n  f\xC3\xBCr\r\n</a>\r\n"},
        {"self-closing with attributes", "<r><img src=\"a\"/></r>",
         "<r>\r\n  <img src=\"a\"/>\r\n</r>\r\n"},
        {"empty text", "", ""},
        {"white space only", "  \r\n\t ", ""},
        {"trailing white space and controls", "<a/>\r\n\x01\x7F", "<a/>\r\n"},
        {"trailing space after a control", "<a/>\r\n\x01 ", std::nullopt},
        // Failures: nesting that does not check out, unfinished tags.
        {"mismatched closing tag", "<a></b>", std::nullopt},
        {"crossed elements", "<a><b></a></b>", std::nullopt},
        {"closing tag without open tag", "</a>", std::nullopt},
        {"unfinished tag", "<a", std::nullopt},
        {"plain text", "hello", std::nullopt},
        {"unfinished comment", "<r><!-- open", std::nullopt},
        {"text ending in a cdata section", "<![CDATA[x]]>", std::nullopt},
        // Fragments at the edges of the scan.
        {"lone <", "<", std::nullopt},
        {"lone >", ">", ">\r\n"},
        {"brackets", "<<<>", "<<<>\r\n"},
        {"comment end only", "-->", "-->\r\n"},
        {"cdata end only", "]]>", "]]>\r\n"},
        {"comment start only", "<!--", std::nullopt},
        {"shortest comment", "<!-->", "<!-->\r\n"},
        {"cdata start only", "<![", std::nullopt},
        {"text then <", "abc<", std::nullopt},
        {"short text then <", "ab<", std::nullopt},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Format(c.input), c.output);
    }
}

// Closing tags carry a pair of indices, their opener's number and their own. Self-closing tags
// have -2 in both fields and the other tokens -1; an opener is not updated when its closing tag
// arrives.
struct ExpectedToken {
    int openIndex;
    int closeIndex;
    bool special;
    bool entity;
    bool isText;
    const char* name;
    const char* text;
};

TEST(CXmlViewFormatterTest, RecordsTokens) {
    // Tokens count from 1, so {5, 7} says that token 7 closes the x opened by token 5. The name
    // leaves out the angle brackets, the attributes and an entity's & and ; while the text keeps
    // them.
    const ExpectedToken expected[] = {
        {-1, -1, false, false, false, "r", "<r k=\"v\">"},
        {-1, -1, false, false, true, "hello", "hello"},
        {-2, -2, false, false, false, "br/", "<br/>"},
        {-1, -1, true, false, false, "--c--", "<!--c-->"},
        {-1, -1, false, false, false, "x", "<x>"},
        {-1, -1, false, true, true, "amp", "&amp;"},
        {5, 7, false, false, false, "/x", "</x>"},
        {1, 8, false, false, false, "/r", "</r>"},
    };
    CXmlViewFormatter formatter;
    formatter.SetText("<r k=\"v\">  hello<br/><!--c--><x>&amp;</x></r>");
    ASSERT_TRUE(formatter.Tokenize());
    // Fatal, so that the loop below does not ask for tokens that were not recorded.
    ASSERT_EQ(formatter.TokenCount(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i + 1);
        const CXmlToken token = formatter.Token(i + 1);
        EXPECT_EQ(token.openIndex, expected[i].openIndex);
        EXPECT_EQ(token.closeIndex, expected[i].closeIndex);
        EXPECT_EQ(token.special, expected[i].special);
        EXPECT_EQ(token.entity, expected[i].entity);
        EXPECT_EQ(token.isText, expected[i].isText);
        EXPECT_EQ(token.name, expected[i].name);
        EXPECT_EQ(token.text, expected[i].text);
    }
    EXPECT_EQ(formatter.GetText(),
              "<r k=\"v\">\r\n  hello\r\n  <br/>\r\n  <!--c-->\r\n  <x>&amp;\r\n  </x>\r\n"
              "</r>\r\n");
}

TEST(CXmlViewFormatterTest, ResetDropsTheTokens) {
    CXmlViewFormatter formatter;
    formatter.SetText("<a>text</a>");
    ASSERT_TRUE(formatter.Tokenize());
    EXPECT_EQ(formatter.TokenCount(), 3u);
    formatter.Reset();
    EXPECT_EQ(formatter.TokenCount(), 0u);
    // With no tokens Emit renders an empty text, so nothing of the earlier rendering is left.
    formatter.Emit();
    EXPECT_EQ(formatter.GetText(), "");
    // The formatter is reused for the next text.
    formatter.SetText("<b/>");
    ASSERT_TRUE(formatter.Tokenize());
    EXPECT_EQ(formatter.GetText(), "<b/>\r\n");
}

// A working buffer of 8191 characters once limited a token; tokens of any
// length are kept whole.
TEST(CXmlViewFormatterTest, LongTokensAreKeptWhole) {
    const std::string text(20000, 'x');
    const std::string attribute(10000, 'y');
    const std::string comment(50000, 'c');
    const FormatCase cases[] = {
        {"long text", "<a>" + text + "</a>", "<a>\r\n  " + text + "\r\n</a>\r\n"},
        {"long tag", "<a t=\"" + attribute + "\">v1</a>",
         "<a t=\"" + attribute + "\">\r\n  v1</a>\r\n"},
        {"long comment", "<r><!--" + comment + "--></r>",
         "<r>\r\n  <!--" + comment + "-->\r\n</r>\r\n"},
        {"long tag at the end", "<a t=\"" + attribute, std::nullopt},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Format(c.input), c.output);
    }
}

TEST(CXmlViewFormatterTest, DeepNestingFormats) {
    std::string input;
    std::string expected;
    // The opening tag at each depth is indented by 2 * depth, up to 1998 spaces. The 7000 bytes of
    // input grow to about 2 MB this way, which a bound on the rendering has to let through.
    for (int depth = 0; depth < 1000; ++depth) {
        input += "<a>";
        expected += std::string(static_cast<std::size_t>(2 * depth), ' ') + "<a>\r\n";
    }
    for (int depth = 999; depth >= 0; --depth) {
        input += "</a>";
        expected += std::string(static_cast<std::size_t>(2 * depth), ' ') + "</a>\r\n";
    }
    EXPECT_EQ(Format(input), expected);
}

// Unclosed tags indent every following line further, so the rendering of a
// large unbalanced text would grow quadratically; it is refused instead.
TEST(CXmlViewFormatterTest, UnboundedIndentationIsRefused) {
    // These 300,000 bytes would need 2 * (0 + 1 + ... + 99,999), nearly ten billion, spaces of
    // indentation.
    std::string input;
    for (int i = 0; i < 100000; ++i) {
        input += "<a>";
    }
    // Unclosed tags alone are no failure, as the processing instruction case above shows; the size
    // is what gets refused. Format also checks that the input is kept.
    EXPECT_EQ(Format(input), std::nullopt);
}

}  // namespace
}  // namespace qm::stlview
