#include "engine/TextScan.h"

#include <cstring>
#include <vector>

#include "engine/KeywordSearcher.h"

namespace qm::engine {

namespace {

std::int32_t LineOf(std::size_t read) {
    return static_cast<std::int32_t>(read + 1);
}

}  // namespace

std::int32_t ScanKeyword(const SourceText& text, std::string_view keyword, LineTextMap& out) {
    const std::string_view content = text.Content();
    const std::size_t reads = text.ReadCount();
    // The matches are gathered first, so the map is allocated once at its
    // final size.
    struct Match {
        std::size_t read;
        std::size_t begin;
        std::size_t end;
    };
    thread_local std::vector<Match> matches;
    matches.clear();
    if (keyword.empty()) {
        // An empty keyword is found at the start of every read.
        for (std::size_t r = 0; r < reads; ++r) {
            matches.push_back({r, text.ReadStart(r), text.SearchEnd(r)});
        }
    } else {
        const KeywordSearcher searcher(keyword);
        std::size_t read = 0;
        std::size_t pos = 0;
        while (read < reads) {
            std::size_t hit = searcher.Find(content, pos, content.size());
            if (hit == std::string_view::npos) {
                break;
            }
            read = text.ReadAt(hit, read);
            const std::size_t end = text.SearchEnd(read);
            if (hit + keyword.size() > end) {
                // Runs past the end of its read (or behind a NUL): not in this
                // read. A later occurrence may still start inside it.
                pos = hit + 1;
                continue;
            }
            matches.push_back({read, hit + keyword.size(), end});
            pos = text.ReadEnd(read);
            ++read;
        }
    }
    std::size_t bytes = 0;
    for (const Match& match : matches) {
        bytes += match.end - match.begin;
    }
    out.Reserve(matches.size(), bytes);
    for (const Match& match : matches) {
        out.Insert(LineOf(match.read), content.substr(match.begin, match.end - match.begin));
    }
    return static_cast<std::int32_t>(matches.size());
}

std::int32_t ScanBlockComments(const SourceText& text, LineTextMap& out) {
    const std::string_view content = text.Content();
    const std::size_t reads = text.ReadCount();
    static const KeywordSearcher opener("/*");
    static const KeywordSearcher closer("*/");
    std::int32_t stored = 0;
    std::size_t read = 0;
    std::size_t pos = 0;
    while (read < reads) {
        // Outside a comment: the next "/*" that lies inside one read.
        std::size_t open = opener.Find(content, pos, content.size());
        if (open == std::string_view::npos) {
            break;
        }
        read = text.ReadAt(open, read);
        if (open + 2 > text.SearchEnd(read)) {
            pos = open + 1;
            continue;
        }
        std::size_t from = open + 2;
        // Inside the comment, read by read until a "*/".
        for (;;) {
            const std::size_t end = text.SearchEnd(read);
            std::size_t close = closer.Find(content, from, end);
            if (close != std::string_view::npos) {
                out.Insert(LineOf(read), content.substr(from, close - from));
                ++stored;
                break;
            }
            out.Insert(LineOf(read), content.substr(from, end - from));
            ++stored;
            if (++read == reads) {
                break;
            }
            from = text.ReadStart(read);
        }
        if (read < reads) {
            ++read;
            pos = read < reads ? text.ReadStart(read) : content.size();
        }
    }
    return stored;
}

}  // namespace qm::engine
