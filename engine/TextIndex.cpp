#include "engine/TextIndex.h"

#include <bit>
#include <cstring>

#include "engine/KeywordSearcher.h"
#include "engine/SourceText.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qm::engine {

namespace {

// A literal as the pass tests it: its first byte and, for longer ones, the
// rarest of its other bytes (by how common bytes are in source code); only
// where both match is the whole literal compared.
struct Probe {
    std::string_view literal;
    char first;
    char second;
    std::size_t at;    // of `second`; 0 for a one-byte literal
    bool wholeByPair;  // the two bytes are the whole literal
};

Probe ProbeOf(std::string_view literal) {
    Probe probe{literal, literal.empty() ? '\0' : literal[0], '\0', 0, literal.size() <= 2};
    for (std::size_t i = 1; i < literal.size(); ++i) {
        if (probe.at == 0 ||
            KeywordSearcher::Commonness(static_cast<unsigned char>(literal[i])) <
                KeywordSearcher::Commonness(static_cast<unsigned char>(literal[probe.at]))) {
            probe.at = i;
        }
    }
    probe.second = literal.size() > 1 ? literal[probe.at] : '\0';
    return probe;
}

bool MatchesAt(const char* data, std::size_t size, std::size_t pos, const Probe& probe) {
    const std::size_t length = probe.literal.size();
    if (pos + length > size) {
        return false;
    }
    if (length > 16) {
        return std::memcmp(data + pos, probe.literal.data(), length) == 0;
    }
    // Keywords are short: a call per candidate would cost more than this.
    for (std::size_t i = 0; i < length; ++i) {
        if (data[pos + i] != probe.literal[i]) {
            return false;
        }
    }
    return true;
}

// The set bits of `bits` (the build does not assume the popcnt instruction).
inline int CountBits(std::uint64_t bits) {
    bits = bits - ((bits >> 1) & 0x5555555555555555ull);
    bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((bits * 0x0101010101010101ull) >> 56);
}

#if defined(__SSE2__)
// One bit a byte of [p, p + 64): set where the byte equals `byte`.
inline std::uint64_t Equal64(const char* p, __m128i byte) {
    auto lane = [&](int k) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        return static_cast<std::uint64_t>(
            static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, byte))));
    };
    return lane(0) | lane(1) << 16 | lane(2) << 32 | lane(3) << 48;
}

// What the pass over whole 64-byte blocks fills.
struct BlockOut {
    std::vector<std::uint32_t>* hits;  // one list a probe
    std::int32_t* lineAt;              // a line a block
    std::uint64_t* ends;               // the line ends of a block
    std::vector<std::int32_t>* blockLines;
    std::int32_t line;
    bool nul;
};

// The 64-byte blocks of [0, end).
void IndexBlocks(const char* data, std::size_t size, std::size_t end, std::span<const Probe> probes,
                 BlockOut& out) {
    const __m128i newline = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    constexpr std::size_t kMostProbes = 16;
    __m128i first[kMostProbes];
    __m128i second[kMostProbes];
    const std::size_t count = std::min(probes.size(), kMostProbes);
    for (std::size_t i = 0; i < count; ++i) {
        first[i] = _mm_set1_epi8(probes[i].first);
        second[i] = _mm_set1_epi8(probes[i].second);
    }
    std::int32_t line = out.line;
    bool nul = out.nul;
    for (std::size_t pos = 0; pos < end; pos += 64) {
        if (pos % kLineBlock == 0) {
            out.blockLines->push_back(line);
        }
        const std::uint64_t ends = Equal64(data + pos, newline);
        out.lineAt[pos / 64] = line;
        out.ends[pos / 64] = ends;
        line += CountBits(ends);
        nul = nul || Equal64(data + pos, zero) != 0;
        for (std::size_t i = 0; i < count; ++i) {
            const Probe& probe = probes[i];
            if (probe.literal.empty()) {
                continue;  // occurs nowhere
            }
            std::uint64_t candidates = Equal64(data + pos, first[i]);
            if (candidates != 0 && probe.at != 0) {
                candidates &= Equal64(data + pos + probe.at, second[i]);
            }
            for (; candidates != 0; candidates &= candidates - 1) {
                const std::size_t at = pos + static_cast<std::size_t>(std::countr_zero(candidates));
                if (probe.wholeByPair ? at + probe.literal.size() <= size
                                      : MatchesAt(data, size, at, probe)) {
                    out.hits[i].push_back(static_cast<std::uint32_t>(at));
                }
            }
        }
    }
    out.line = line;
    out.nul = nul;
}
#endif

}  // namespace

void TextIndex::Build(SourceText& text, std::span<const std::string_view> literals) {
    const std::string_view content = text.Content();
    const char* data = content.data();
    const std::size_t size = content.size();
    hits_.resize(literals.size());
    std::vector<Probe> probes;
    probes.reserve(literals.size());
    std::size_t reach = 0;  // the farthest byte a probe looks at past its start
    for (std::size_t i = 0; i < literals.size(); ++i) {
        hits_[i].clear();
        probes.push_back(ProbeOf(literals[i]));
        reach = std::max(reach, probes.back().at);
    }
    std::vector<std::int32_t>& lines = text.blockLines_;
    lines.clear();
    lines_.clear();
    newlines_.clear();
    lines_.reserve(size / 64 + 1);
    newlines_.reserve(size / 64 + 1);
    std::int32_t line = text.FirstLine();
    bool nul = false;
    std::size_t pos = 0;
    static_assert(kLineBlock % 64 == 0);
#if defined(__SSE2__)
    // Probes beyond the first 16 (rare: that many keywords) take the
    // byte-by-byte pass alone.
    if (probes.size() <= 16 && size >= 64 + reach) {
        const std::size_t end = (size - reach) / 64 * 64;
        lines_.resize(end / 64);
        newlines_.resize(end / 64);
        BlockOut out{hits_.data(), lines_.data(), newlines_.data(), &lines, line, nul};
        IndexBlocks(data, size, end, probes, out);
        line = out.line;
        nul = out.nul;
        pos = end;
    }
#endif
    // The rest byte by byte.
    for (; pos < size; ++pos) {
        if (pos % kLineBlock == 0) {
            lines.push_back(line);
        }
        if (pos % 64 == 0) {
            lines_.push_back(line);
            newlines_.push_back(0);
        }
        if (data[pos] == '\n') {
            ++line;
            newlines_.back() |= std::uint64_t{1} << (pos % 64);
        }
        nul = nul || data[pos] == '\0';
        for (std::size_t i = 0; i < probes.size(); ++i) {
            if (!probes[i].literal.empty() && data[pos] == probes[i].first &&
                MatchesAt(data, size, pos, probes[i])) {
                hits_[i].push_back(static_cast<std::uint32_t>(pos));
            }
        }
    }
    if (lines.empty()) {
        lines.push_back(line);
    }
    text.hasNul_ = nul;
    text.index_ = this;
}

std::int32_t TextIndex::LineAt(std::size_t offset) const {
    const std::size_t block = offset / 64;
    const std::uint64_t before = (std::uint64_t{1} << (offset % 64)) - 1;
    return lines_[block] + CountBits(newlines_[block] & before);
}

}  // namespace qm::engine
