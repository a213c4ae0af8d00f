#include "stlview/xml/CXmlViewFormatter.h"

#include <cstdint>

namespace qm::stlview {

namespace {

bool IsWhiteSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Printable ASCII, and the bytes of UTF-8 sequences: only control
// characters (line breaks and tabs inside a tag, DEL) are dropped.
bool IsKept(char c) {
    auto byte = static_cast<unsigned char>(c);
    return (byte >= 0x20 && byte != 0x7F);
}

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '/' || c == '-';
}

bool TrimsToEmpty(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsWhiteSpace(text[i])) {
        ++i;
    }
    for (; i < text.size(); ++i) {
        if (IsKept(text[i])) {
            return false;
        }
    }
    return true;
}

// Deeply unbalanced markup (say, thousands of unclosed <br>) indents every
// line further; beyond this the rendering is refused rather than letting it
// grow without bound.
std::uint64_t OutputLimit(std::size_t inputLength) {
    return (std::uint64_t{64} << 20) + std::uint64_t{8} * inputLength;
}

constexpr std::string_view kLineEnd = "\r\n";

// Token records keep 32-bit offsets into a store of at most twice the input.
constexpr std::size_t kMaxInput = 0x7FFFFFFF;

}  // namespace

CXmlToken CXmlViewFormatter::Token(std::size_t index) const {
    const Record& record = tokens_.at(index - 1);
    CXmlToken token;
    token.openIndex = record.openIndex;
    token.closeIndex = record.closeIndex;
    token.special = record.special;
    token.entity = record.entity;
    token.isText = record.isText;
    token.name = NameOf(record);
    token.text = TextOf(record);
    return token;
}

std::string_view CXmlViewFormatter::TextOf(const Record& record) const {
    return std::string_view(store_).substr(record.textOffset, record.textLength);
}

std::string_view CXmlViewFormatter::NameOf(const Record& record) const {
    return std::string_view(store_).substr(record.nameOffset, record.nameLength);
}

void CXmlViewFormatter::Reset() {
    tokens_.clear();
    openTags_.clear();
    store_.clear();
}

bool CXmlViewFormatter::Tokenize() {
    Reset();
    inputLength_ = text_.size();
    if (text_.size() > kMaxInput) {
        return false;
    }
    // Trimmed texts and names together never exceed twice the input.
    store_.reserve(2 * text_.size());
    scanPos_ = 0;
    const std::string_view text = text_;
    const std::size_t size = text.size();
    for (;;) {
        const std::size_t start = scanPos_;
        if (start >= size) {
            return Finish();
        }
        bool special = false;
        bool isText = false;
        bool ended = false;
        std::size_t end = 0;
        for (std::size_t at = start; at < size && !ended; ++at) {
            const char c = text[at];
            if (c == '>') {
                end = at;
                ended = true;
            } else if (c != '<') {
                continue;
            } else if (text.substr(at + 1).starts_with("!--")) {
                // A comment ends the token, with any text before it.
                std::size_t close = text.find("-->", at);
                if (close != std::string_view::npos) {
                    end = close + 2;
                    special = true;
                } else {
                    end = at;
                }
                ended = true;
            } else if (text.substr(at + 1).starts_with("![")) {
                std::size_t close = text.find("]]>", at);
                if (close != std::string_view::npos) {
                    special = true;
                    at = close + 2;
                }
            } else if (at - start > 2) {
                end = at - 1;  // character data before a tag
                isText = true;
                ended = true;
            }
        }
        if (!ended) {
            return TrimsToEmpty(text.substr(start)) && Finish();
        }
        scanPos_ = end + 1;
        if (!AddToken(text.substr(start, end - start + 1), special, isText)) {
            return false;
        }
    }
}

bool CXmlViewFormatter::AddToken(std::string_view raw, bool special, bool isText) {
    std::size_t i = 0;
    while (i < raw.size() && IsWhiteSpace(raw[i])) {
        ++i;
    }
    const std::size_t textOffset = store_.size();
    // Copy the runs between dropped characters in one piece each.
    std::size_t run = i;
    for (; i < raw.size(); ++i) {
        if (!IsKept(raw[i])) {
            store_.append(raw, run, i - run);
            run = i + 1;
        }
    }
    store_.append(raw, run, raw.size() - run);
    const std::size_t textLength = store_.size() - textOffset;
    if (textLength == 0) {
        return true;
    }
    const std::size_t nameOffset = store_.size();
    for (std::size_t k = 0; k < textLength && store_[textOffset + k] != ' '; ++k) {
        char c = store_[textOffset + k];
        if (IsNameChar(c)) {
            store_ += c;
        }
    }

    Record record;
    record.textOffset = static_cast<std::uint32_t>(textOffset);
    record.textLength = static_cast<std::uint32_t>(textLength);
    record.nameOffset = static_cast<std::uint32_t>(nameOffset);
    record.nameLength = static_cast<std::uint32_t>(store_.size() - nameOffset);
    record.special = special;
    record.isText = isText;
    const std::string_view trimmed = TextOf(record);
    record.entity = trimmed.size() >= 3 && trimmed.front() == '&' && trimmed.back() == ';';
    const auto index = static_cast<std::int32_t>(tokens_.size() + 1);

    if (trimmed.size() >= 3 && trimmed[trimmed.size() - 2] == '/') {
        record.openIndex = -2;
        record.closeIndex = -2;
    }
    if (trimmed.size() >= 4 && trimmed.starts_with("</")) {
        if (openTags_.empty()) {
            return false;
        }
        const std::int32_t openIndex = openTags_.back();
        const std::string_view openName = NameOf(tokens_[static_cast<std::size_t>(openIndex - 1)]);
        const std::string_view name = NameOf(record);
        if (name.size() != openName.size() + 1 || name.front() != '/' ||
            name.substr(1) != openName) {
            return false;
        }
        record.openIndex = openIndex;
        record.closeIndex = index;
        openTags_.pop_back();
    } else if (!isText && !special && record.openIndex != -2) {
        openTags_.push_back(index);
    }
    tokens_.push_back(record);
    return true;
}

bool CXmlViewFormatter::Finish() {
    std::uint64_t length = 0;
    Layout([&](std::int64_t pairs, const Record& line, const Record* appended) {
        length += static_cast<std::uint64_t>(pairs > 0 ? 2 * pairs : 0) + line.textLength +
                  (appended ? appended->textLength : 0) + kLineEnd.size();
    });
    if (length > OutputLimit(inputLength_)) {
        return false;
    }
    Emit();
    return true;
}

// Walks the tokens with the indentation rules; `sink` gets, per output line,
// the number of two-space steps, the token and the entity appended to it.
template <typename Sink>
void CXmlViewFormatter::Layout(Sink&& sink) const {
    std::int64_t indent = -2;
    bool afterElement = false;
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
        const Record& token = tokens_[i];
        if (i + 1 < tokens_.size() && tokens_[i + 1].entity) {
            // The tag and its entity on one line, one level in.
            if (afterElement) {
                // After a finished sibling the tag keeps the sibling's level;
                // indenting it further would drift every following line.
                sink(indent / 2, token, &tokens_[i + 1]);
                indent += 2;
                afterElement = false;
            } else {
                sink((indent + 2) / 2, token, &tokens_[i + 1]);
                indent += 4;
            }
            ++i;
            continue;
        }
        if (token.closeIndex >= 0) {
            if (token.closeIndex - token.openIndex > 1) {
                indent -= 2;  // the element had content
            }
            afterElement = true;
        } else if (token.openIndex == -2 || token.special || token.isText) {
            if (!afterElement) {
                indent += 2;
            }
            afterElement = true;
        } else if (afterElement) {
            afterElement = false;  // a sibling after a finished element keeps the level
        } else {
            indent += 2;
        }
        sink(indent / 2, token, nullptr);
    }
}

void CXmlViewFormatter::Emit() {
    text_.clear();
    text_.reserve(2 * inputLength_);
    Layout([&](std::int64_t pairs, const Record& line, const Record* appended) {
        if (pairs > 0) {
            text_.append(static_cast<std::size_t>(2 * pairs), ' ');
        }
        text_ += TextOf(line);
        if (appended) {
            text_ += TextOf(*appended);
        }
        text_ += kLineEnd;
    });
}

}  // namespace qm::stlview
