#include "engine/TextScan.h"

#include <cstring>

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
    std::int32_t matches = 0;
    if (keyword.empty()) {
        // An empty keyword is found at the start of every read.
        for (std::size_t r = 0; r < reads; ++r) {
            out.Insert(LineOf(r),
                       content.substr(text.ReadStart(r), text.SearchEnd(r) - text.ReadStart(r)));
            ++matches;
        }
        return matches;
    }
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
        const std::size_t capture = hit + keyword.size();
        out.Insert(LineOf(read), content.substr(capture, end - capture));
        ++matches;
        pos = text.ReadEnd(read);
        ++read;
    }
    return matches;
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
