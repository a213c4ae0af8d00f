#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/LineTextMap.h"
#include "engine/SourceText.h"
#include "engine/TextIndex.h"

// The two searches a source file gets; pure functions over a file's text.
namespace qm::engine {

// Finds the first occurrence of `keyword` in every read and stores the text
// after it, to the end of the read, under the read's line number; when two
// reads of one long line match, the first stays (also a read of an earlier
// window already stored in `out`). Returns the number of lines stored. Bytes
// are compared exactly; an empty keyword matches nothing.
std::int32_t ScanKeyword(const SourceText& text, std::string_view keyword, LineTextMap& out);

// ScanKeyword for several keywords in one pass over the text; `outs[i]`
// receives the lines of `keywords[i]`. Returns the count of each. With
// `index` (built on `text` with the keywords as its first literals, in
// order) the hits come from it instead of a search each.
std::vector<std::int32_t> ScanKeywords(const SourceText& text,
                                       std::span<const std::string_view> keywords,
                                       std::span<LineTextMap* const> outs,
                                       const TextIndex* index = nullptr);

// Stores the lines of block comments: from the first "/*" of a line to the
// first "*/" after it, each line inside the comment whole. Nested comments
// are not recognised, and the rest of a line after "*/" is not examined.
// Lines are numbered as lines, whatever their length; of two reads of one
// line, the first stays. Returns the number of lines stored.
std::int32_t ScanBlockComments(const SourceText& text, LineTextMap& out);

// Whether the window scanned last ended inside a block comment.
struct BlockCommentState {
    bool inside = false;
};
// ScanBlockComments for one window of a text read a window at a time:
// `state` comes from the window before (it starts inside a comment when
// that one ended inside one) and is left for the next.
// With `openers`, the places of "/*" in `text` (a TextIndex's hits), those
// are taken instead of a search.
std::int32_t ScanBlockComments(const SourceText& text, LineTextMap& out, BlockCommentState& state,
                               const std::span<const std::uint32_t>* openers = nullptr);

}  // namespace qm::engine
