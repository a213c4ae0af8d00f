#include "engine/TextScan.h"

#include <cstring>
#include <vector>

#include "engine/KeywordSearcher.h"

namespace qm::engine {

std::int32_t ScanKeyword(const SourceText& text, std::string_view keyword, LineTextMap& out) {
    LineTextMap* outs[] = {&out};
    return ScanKeywords(text, std::span<const std::string_view>(&keyword, 1), outs)[0];
}

std::vector<std::int32_t> ScanKeywords(const SourceText& text,
                                       std::span<const std::string_view> keywords,
                                       std::span<LineTextMap* const> outs) {
    const std::string_view content = text.Content();
    struct Match {
        std::int32_t line;
        std::size_t begin;
        std::size_t end;
    };
    // One stream of hits per keyword, taken in offset order, so one cursor
    // counts the lines for all of them.
    struct Stream {
        KeywordSearcher searcher;
        std::size_t size;
        std::size_t hit;
        std::size_t bytes = 0;
        std::vector<Match> matches;
    };
    std::vector<Stream> streams;
    streams.reserve(keywords.size());
    for (std::string_view keyword : keywords) {
        KeywordSearcher searcher(keyword);
        // An empty keyword would match every line; it is ignored.
        const std::size_t hit =
            keyword.empty() ? std::string_view::npos : searcher.Find(content, 0, content.size());
        streams.push_back(Stream{searcher, keyword.size(), hit, 0, {}});
    }
    ReadCursor cursor(text);
    for (;;) {
        Stream* next = nullptr;
        for (Stream& stream : streams) {
            if (stream.hit != std::string_view::npos &&
                (next == nullptr || stream.hit < next->hit)) {
                next = &stream;
            }
        }
        if (next == nullptr) {
            break;
        }
        const std::size_t hit = next->hit;
        const Read read = cursor.At(hit);
        std::size_t resume = read.end;
        if (hit + next->size > read.searchEnd) {
            // Runs past the end of its read (or behind a NUL): not in this
            // read. A later occurrence may still start inside it.
            resume = hit + 1;
        } else if (next->matches.empty() || next->matches.back().line != read.line) {
            // Only the first read of a line that matches keeps its text.
            next->matches.push_back({read.line, hit + next->size, read.searchEnd});
            next->bytes += read.searchEnd - (hit + next->size);
        }
        next->hit = resume < content.size() ? next->searcher.Find(content, resume, content.size())
                                            : std::string_view::npos;
    }
    std::vector<std::int32_t> counts;
    counts.reserve(streams.size());
    for (std::size_t k = 0; k < streams.size(); ++k) {
        Stream& stream = streams[k];
        outs[k]->Reserve(stream.matches.size(), stream.bytes);
        for (const Match& match : stream.matches) {
            outs[k]->Insert(match.line, content.substr(match.begin, match.end - match.begin));
        }
        counts.push_back(static_cast<std::int32_t>(stream.matches.size()));
    }
    return counts;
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
