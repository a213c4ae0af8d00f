// Checks the whole-buffer scanners against a plain model of the line-by-line
// reader they replace: reads of at most 8191 characters into a C string
// buffer, strstr on each read, the block-comment loop step by step.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/TextScan.h"

namespace qm::engine {
namespace {

using Lines = std::vector<std::pair<std::int32_t, std::string>>;

struct ModelRead {
    std::string text;
    std::int32_t line;  // of the line the read belongs to
};

// The reads an fgets-style reader with an 8192-byte buffer makes, each
// numbered with its line: a read that ends without '\n' continues the line.
std::vector<ModelRead> Reads(const std::string& content) {
    std::vector<ModelRead> reads;
    std::size_t pos = 0;
    std::int32_t line = 1;
    while (pos < content.size()) {
        std::size_t n = 0;
        while (pos + n < content.size() && n < kReadLimit) {
            ++n;
            if (content[pos + n - 1] == '\n') {
                break;
            }
        }
        reads.push_back({content.substr(pos, n), line});
        if (content[pos + n - 1] == '\n') {
            ++line;
        }
        pos += n;
    }
    return reads;
}

// Adds a line's text unless an earlier read of the same line did.
void AddFirst(Lines& lines, std::int32_t line, std::string text) {
    if (lines.empty() || lines.back().first != line) {
        lines.emplace_back(line, std::move(text));
    }
}

Lines ModelKeyword(const std::string& content, const std::string& keyword) {
    Lines lines;
    for (const ModelRead& read : Reads(content)) {
        const char* hit = std::strstr(read.text.c_str(), keyword.c_str());
        if (hit != nullptr && !keyword.empty()) {
            AddFirst(lines, read.line, std::string(hit + keyword.size()));
        }
    }
    return lines;
}

Lines ModelBlocks(const std::string& content) {
    Lines lines;
    std::vector<ModelRead> reads = Reads(content);
    std::size_t next = 0;
    while (next < reads.size()) {
        std::int32_t line = reads[next].line;
        std::string current = reads[next++].text.c_str();
        const char* open = std::strstr(current.c_str(), "/*");
        if (open == nullptr) {
            continue;
        }
        current = open + 2;
        for (;;) {
            std::size_t close = current.find("*/");
            if (close != std::string::npos) {
                AddFirst(lines, line, current.substr(0, close));
                break;
            }
            AddFirst(lines, line, current);
            if (next == reads.size()) {
                break;
            }
            line = reads[next].line;
            current = reads[next++].text.c_str();
        }
    }
    return lines;
}

Lines ToLines(const LineTextMap& map) {
    Lines lines;
    for (const auto& entry : map) {
        lines.emplace_back(entry.line, std::string(map.Text(entry)));
    }
    return lines;
}

std::string RandomText(std::mt19937& random) {
    static const std::vector<std::string> pieces = {
        "/",  "*", " ", "\n", "// ", "/*", "*/", "NOTE", "// NOTE: ", "x", std::string(1, '\0'),
        "\t", "ab"};
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, 60);
    std::uniform_int_distribution<int> percent(0, 99);
    std::string text;
    for (int i = length(random); i > 0; --i) {
        if (percent(random) == 0) {
            // Now and then a line longer than a read, so pieces and their
            // boundaries get exercised.
            text +=
                std::string(kReadLimit - 3 + static_cast<std::size_t>(percent(random) % 8), 'y');
        }
        text += pieces[pick(random)];
    }
    return text;
}

TEST(TextScanModel, AgreesWithTheLineByLineReader) {
    std::mt19937 random(20261222);
    for (int round = 0; round < 3000; ++round) {
        std::string content = RandomText(random);
        SCOPED_TRACE("round " + std::to_string(round));
        SourceText text;
        text.Assign(content);
        for (const std::string keyword : {"// NOTE: ", "// ", "NOTE", "*", ""}) {
            LineTextMap found;
            ScanKeyword(text, keyword, found);
            ASSERT_EQ(ToLines(found), ModelKeyword(content, keyword)) << keyword;
        }
        LineTextMap blocks;
        ScanBlockComments(text, blocks);
        ASSERT_EQ(ToLines(blocks), ModelBlocks(content));
    }
}

TEST(TextScanModel, TheOnePassIndexAgreesWithTheLineByLineReader) {
    // The same texts, the hits and the lines taken from a TextIndex: every
    // keyword and the block opener in one pass, as a source scan does; in
    // every width of registers this processor has, and byte by byte; a
    // keyword may be the opener itself.
    const std::vector<std::string_view> keywords = {"// NOTE: ", "// ", "NOTE", "*", "", "/*"};
    std::vector<std::string_view> literals = keywords;
    literals.emplace_back("/*");
    using Width = TextIndex::Width;
    for (Width width : {Width::Widest, Width::Avx512, Width::Avx2, Width::Sse2, Width::Bytes}) {
        if (!TextIndex::Runs(width)) {
            continue;
        }
        SCOPED_TRACE("width " + std::to_string(static_cast<int>(width)));
        std::mt19937 random(20270103);
        TextIndex index;
        for (int round = 0; round < 3000; ++round) {
            std::string content = RandomText(random);
            SCOPED_TRACE("round " + std::to_string(round));
            SourceText text;
            text.Assign(content);
            index.Build(text, literals, width);
            std::vector<LineTextMap> found(keywords.size());
            std::vector<LineTextMap*> outs;
            for (LineTextMap& each : found) {
                outs.push_back(&each);
            }
            ScanKeywords(text, keywords, outs, &index);
            for (std::size_t k = 0; k < keywords.size(); ++k) {
                ASSERT_EQ(ToLines(found[k]), ModelKeyword(content, std::string(keywords[k])))
                    << keywords[k];
            }
            LineTextMap blocks;
            BlockCommentState state;
            const std::span<const std::uint32_t> openers = index.Hits(keywords.size());
            ScanBlockComments(text, blocks, state, &openers);
            ASSERT_EQ(ToLines(blocks), ModelBlocks(content));
        }
    }
}

}  // namespace
}  // namespace qm::engine
