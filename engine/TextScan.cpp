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
                                       std::span<LineTextMap* const> outs, const TextIndex* index) {
    const std::string_view content = text.Content();
    // One stream of hits per keyword, taken in offset order, so one cursor
    // counts the lines for all of them.
    struct Stream {
        KeywordSearcher searcher;
        std::size_t size;
        std::size_t hit;
        std::int32_t lastLine;  // of the last read that matched
        std::int32_t stored;
        std::span<const std::uint32_t> hits;  // from the index
        std::size_t nextHit;

        // The first occurrence at or after `from`.
        std::size_t Find(std::string_view content, std::size_t from, bool indexed) {
            if (!indexed) {
                return from < content.size() ? searcher.Find(content, from, content.size())
                                             : std::string_view::npos;
            }
            while (nextHit < hits.size() && hits[nextHit] < from) {
                ++nextHit;
            }
            return nextHit < hits.size() ? hits[nextHit] : std::string_view::npos;
        }
    };
    const bool indexed = index != nullptr;
    std::vector<Stream> streams;
    streams.reserve(keywords.size());
    for (std::size_t k = 0; k < keywords.size(); ++k) {
        const std::string_view keyword = keywords[k];
        streams.push_back(Stream{KeywordSearcher(keyword), keyword.size(), std::string_view::npos,
                                 0, 0, indexed ? index->Hits(k) : std::span<const std::uint32_t>(),
                                 0});
        // An empty keyword would match every line; it is ignored.
        if (!keyword.empty()) {
            streams.back().hit = streams.back().Find(content, 0, indexed);
        }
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
        next->hit = next->Find(content, resume, indexed);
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

std::int32_t ScanBlockComments(const SourceText& text, LineTextMap& out, BlockCommentState& state,
                               const std::span<const std::uint32_t>* openers) {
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
    std::size_t nextOpener = 0;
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
            std::size_t open = std::string_view::npos;
            if (openers == nullptr) {
                open = opener.Find(content, pos, content.size());
            } else {
                while (nextOpener < openers->size() && (*openers)[nextOpener] < pos) {
                    ++nextOpener;
                }
                if (nextOpener < openers->size()) {
                    open = (*openers)[nextOpener];
                }
            }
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
