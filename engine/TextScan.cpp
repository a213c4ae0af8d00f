#include "engine/TextScan.h"

#include <cstring>
#include <vector>

#include "engine/KeywordSearcher.h"

namespace qm::engine {

std::int32_t ScanKeyword(const SourceText& text, std::string_view keyword, LineTextMap& out) {
    if (keyword.empty()) {
        // It would match every line; such a keyword is ignored.
        return 0;
    }
    const std::string_view content = text.Content();
    // The matches are gathered first, so the map is allocated once at its
    // final size.
    struct Match {
        std::int32_t line;
        std::size_t begin;
        std::size_t end;
    };
    thread_local std::vector<Match> matches;
    matches.clear();
    const KeywordSearcher searcher(keyword);
    ReadCursor cursor(text);
    std::size_t pos = 0;
    std::size_t bytes = 0;
    while (pos < content.size()) {
        const std::size_t hit = searcher.Find(content, pos, content.size());
        if (hit == std::string_view::npos) {
            break;
        }
        const Read read = cursor.At(hit);
        if (hit + keyword.size() > read.searchEnd) {
            // Runs past the end of its read (or behind a NUL): not in this
            // read. A later occurrence may still start inside it.
            pos = hit + 1;
            continue;
        }
        // Only the first read of a line that matches keeps its text.
        if (matches.empty() || matches.back().line != read.line) {
            matches.push_back({read.line, hit + keyword.size(), read.searchEnd});
            bytes += read.searchEnd - (hit + keyword.size());
        }
        pos = read.end;
    }
    out.Reserve(matches.size(), bytes);
    for (const Match& match : matches) {
        out.Insert(match.line, content.substr(match.begin, match.end - match.begin));
    }
    return static_cast<std::int32_t>(matches.size());
}

std::int32_t ScanBlockComments(const SourceText& text, LineTextMap& out) {
    const std::string_view content = text.Content();
    static const KeywordSearcher opener("/*");
    static const KeywordSearcher closer("*/");
    ReadCursor cursor(text);
    const std::size_t before = out.size();
    auto store = [&](std::int32_t line, std::size_t from, std::size_t to) {
        out.Insert(line, content.substr(from, to - from));
    };
    std::size_t pos = 0;
    while (pos < content.size()) {
        // Outside a comment: the next "/*" that lies inside one read.
        const std::size_t open = opener.Find(content, pos, content.size());
        if (open == std::string_view::npos) {
            break;
        }
        Read read = cursor.At(open);
        if (open + 2 > read.searchEnd) {
            pos = open + 1;
            continue;
        }
        std::size_t from = open + 2;
        // Inside the comment, read by read until a "*/".
        for (;;) {
            const std::size_t close = closer.Find(content, from, read.searchEnd);
            if (close != std::string_view::npos) {
                store(read.line, from, close);
                break;
            }
            store(read.line, from, read.searchEnd);
            if (read.end >= content.size()) {
                break;
            }
            read = cursor.At(read.end);
            from = read.start;
        }
        // The rest of the read after the "*/" is not examined.
        pos = read.end;
    }
    return static_cast<std::int32_t>(out.size() - before);
}

}  // namespace qm::engine
