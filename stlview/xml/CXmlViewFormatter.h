#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm::stlview {

// One token of the markup as the formatter sees it.
struct CXmlToken {
    // -1 when none; -2 for a self-closing tag; for a closing tag, the index
    // of its open tag and its own index. Indexes count tokens from 1.
    std::int32_t openIndex = -1;
    std::int32_t closeIndex = -1;
    bool special = false;   // holds a whole comment or a section ending in "]]>"
    bool entity = false;    // "&...;"
    bool isText = false;    // character data (ended by a "<")
    std::string_view name;  // letters, "/" and "-" before the first blank
    std::string_view text;  // trimmed
};

// Turns XML-like markup into an indented rendering, one tag, text or comment
// per line, for the "XML format" view of the Find/Copy dialog. A light
// tokenizer, not a parser: it cuts at angle brackets, checks that closing
// tags match the open tags and indents by depth. Tokens may be of any length.
class CXmlViewFormatter {
public:
    // Replaces the text.
    void SetText(std::string text) { text_ = std::move(text); }
    // The given text, or after a successful Tokenize the formatted text.
    const std::string& GetText() const { return text_; }

    // Cuts the text into tokens, checks the nesting and formats. False when a
    // closing tag does not match, the text ends inside a tag, or the result
    // would be unreasonably large for the input (deeply unbalanced markup
    // indents quadratically); the caller then keeps its own copy.
    bool Tokenize();
    // Rebuilds the text from the tokens; part of a successful Tokenize.
    void Emit();
    // Drops the tokens and the open-tag stack.
    void Reset();

    std::size_t TokenCount() const { return tokens_.size(); }
    // Token `index` (from 1, up to TokenCount()); valid until the next
    // Tokenize or Reset.
    CXmlToken Token(std::size_t index) const;

private:
    struct Record {
        std::int32_t openIndex = -1;
        std::int32_t closeIndex = -1;
        std::uint32_t textOffset = 0;  // into store_
        std::uint32_t textLength = 0;
        std::uint32_t nameOffset = 0;
        std::uint32_t nameLength = 0;
        bool special = false;
        bool entity = false;
        bool isText = false;
    };

    bool AddToken(std::string_view raw, bool special, bool isText);
    bool Finish();
    template <typename Sink>
    void Layout(Sink&& sink) const;
    std::string_view TextOf(const Record& record) const;
    std::string_view NameOf(const Record& record) const;

    std::string text_;
    std::size_t scanPos_ = 0;
    std::vector<Record> tokens_;
    std::vector<std::int32_t> openTags_;  // indexes of open tags not closed yet
    std::string store_;                   // the tokens' texts and names
    std::size_t inputLength_ = 0;
};

}  // namespace qm::stlview
