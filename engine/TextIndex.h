#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace qm::engine {

class SourceText;

// Every place a few literals occur in a text, found in one pass over it that
// also counts its lines and looks for a NUL byte: the keywords, the block
// comments' opener and the line ends are all met in the same 64 bytes at a
// time, instead of one search (and one memchr call per likely byte) each.
class TextIndex {
public:
    // Indexes `text` for `literals` (an empty one occurs nowhere) and gives
    // `text` its line at every kLineBlock bytes and whether it holds a NUL,
    // so its cursors never count lines themselves. `text` must not change
    // while the index is used.
    void Build(SourceText& text, std::span<const std::string_view> literals) {
        Build(text, literals, Width::Widest);
    }

    // The registers the pass compares in: the widest this processor has
    // (AVX-512, AVX2, SSE2), one of them, or none (byte by byte). Each must
    // give the same index; Runs says whether this processor has it.
    enum class Width { Widest, Avx512, Avx2, Sse2, Bytes };
    static bool Runs(Width width);
    void Build(SourceText& text, std::span<const std::string_view> literals, Width width);

    // The '\n' bytes of [begin, end), counted in the registers of `width`
    // (one Runs says this processor has); CountNewlines takes the widest.
    static std::size_t CountLineEnds(const char* begin, const char* end, Width width);

    // Where literal `i` starts, ascending: every occurrence that ends inside
    // the text, overlapping ones too.
    std::span<const std::uint32_t> Hits(std::size_t i) const { return hits_[i]; }

    // The line of byte `offset` of the indexed text, without counting.
    std::int32_t LineAt(std::size_t offset) const;
    // Where the line holding byte `offset` starts, and where it ends (past
    // its '\n', or at the end of the text), from the line ends found.
    std::size_t LineStart(std::size_t offset) const;
    std::size_t LineEnd(std::size_t offset) const;
    // A bit for each '\n' of the text, 64 bytes a word: a scan can walk
    // many lines without asking for each.
    std::span<const std::uint64_t> LineEnds() const { return newlines_; }

private:
    std::vector<std::vector<std::uint32_t>> hits_;
    // Per 64 bytes: the line at their first, and a bit for each line end.
    std::vector<std::int32_t> lines_;
    std::vector<std::uint64_t> newlines_;
    std::size_t size_ = 0;  // of the indexed text
};

}  // namespace qm::engine
