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
    // One stream of hits per keyword, taken in offset order, so one cursor
    // counts the lines for all of them.
    struct Stream {
        KeywordSearcher searcher;
        std::size_t size;
        std::size_t hit;
        std::int32_t lastLine;  // of the last read that matched
        std::int32_t stored;
    };
    std::vector<Stream> streams;
    streams.reserve(keywords.size());
    for (std::string_view keyword : keywords) {
        KeywordSearcher searcher(keyword);
        // An empty keyword would match every line; it is ignored.
        const std::size_t hit =
            keyword.empty() ? std::string_view::npos : searcher.Find(content, 0, content.size());
        streams.push_back(Stream{searcher, keyword.size(), hit, 0, 0});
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
        } else if (next->lastLine != read.line) {
            // Only the first read of a line that matches keeps its text.
            next->lastLine = read.line;
            const std::size_t from = hit + next->size;
            if (outs[static_cast<std::size_t>(next - streams.data())]->Insert(
                    read.line, content.substr(from, read.searchEnd - from))) {
                ++next->stored;
            }
        }
        next->hit = resume < content.size() ? next->searcher.Find(content, resume, content.size())
                                            : std::string_view::npos;
    }
    std::vector<std::int32_t> counts;
    counts.reserve(streams.size());
    for (const Stream& stream : streams) {
        counts.push_back(stream.stored);
    }
    return counts;
}

std::int32_t ScanBlockComments(const SourceText& text, LineTextMap& out) {
    BlockCommentState state;
    return ScanBlockComments(text, out, state);
}

std::int32_t ScanBlockComments(const SourceText& text, LineTextMap& out, BlockCommentState& state) {
    const std::string_view content = text.Content();
    static const KeywordSearcher opener("/*");
    static const KeywordSearcher closer("*/");
    ReadCursor cursor(text);
    const std::size_t before = out.size();
    auto store = [&](std::int32_t line, std::size_t from, std::size_t to) {
        out.Insert(line, content.substr(from, to - from));
    };
    if (content.empty()) {
        return 0;  // the state stays as it was
    }
    std::size_t pos = 0;
    bool inside = state.inside;
    state.inside = false;
    while (pos < content.size()) {
        Read read{};
        std::size_t from = 0;
        if (inside) {
            // Goes on from the window before: this window starts a read.
            inside = false;
            read = cursor.At(0);
            from = read.start;
        } else {
            // Outside a comment: the next "/*" that lies inside one read.
            const std::size_t open = opener.Find(content, pos, content.size());
            if (open == std::string_view::npos) {
                break;
            }
            read = cursor.At(open);
            if (open + 2 > read.searchEnd) {
                pos = open + 1;
                continue;
            }
            from = open + 2;
        }
        // Inside the comment, read by read until a "*/".
        for (;;) {
            const std::size_t close = closer.Find(content, from, read.searchEnd);
            if (close != std::string_view::npos) {
                store(read.line, from, close);
                break;
            }
            store(read.line, from, read.searchEnd);
            if (read.end >= content.size()) {
                state.inside = true;  // the next window, if any, goes on in it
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
