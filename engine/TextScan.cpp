#include "engine/TextScan.h"

#include <bit>
#include <cstring>
#include <vector>

#include "engine/KeywordSearcher.h"

namespace qm::engine {

namespace {

// Stores the lines from `start` (a line start, of line `line`) to `stop` (a
// later line start) whole, their bounds taken from the index's line ends:
// inside a comment every line is one read, and most are met only to be
// stored. Stops early at a line longer than a read, whose reads the caller
// takes one by one. Returns where it stopped, `line` that line's number.
std::size_t StoreWholeLines(std::string_view content, const TextIndex& index, std::size_t start,
                            std::size_t stop, std::int32_t& line, LineTextMap& out) {
    const std::span<const std::uint64_t> ends = index.LineEnds();
    std::size_t block = start / 64;
    std::uint64_t bits = ends[block] & ~((std::uint64_t{1} << (start % 64)) - 1);
    while (start < stop) {
        while (bits == 0) {
            bits = ends[++block];  // a '\n' ends the line before `stop`
        }
        const std::size_t end = block * 64 + static_cast<std::size_t>(std::countr_zero(bits)) + 1;
        bits &= bits - 1;
        if (end - start > kReadLimit) {
            break;
        }
        out.Insert(line, content.substr(start, end - start));
        ++line;
        start = end;
    }
    return start;
}

}  // namespace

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
    // The index's line ends stand for the reads only where no NUL cuts one.
    const TextIndex* index = text.HasNul() ? nullptr : text.Index();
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
            std::size_t next = read.end;
            if (index != nullptr && content[next - 1] == '\n') {
                // The lines before the one holding the next "*/" (or the
                // last line) lie wholly inside the comment.
                const std::size_t closing = closer.Find(content, next, content.size());
                const std::size_t stop = index->LineStart(
                    closing != std::string_view::npos ? closing : content.size() - 1);
                std::int32_t line = read.line + 1;
                next = StoreWholeLines(content, *index, next, stop, line, out);
            }
            read = cursor.At(next);
            from = read.start;
        }
        // The rest of the read after the "*/" is not examined.
        pos = read.end;
    }
    return static_cast<std::int32_t>(out.size() - before);
}

}  // namespace qm::engine
