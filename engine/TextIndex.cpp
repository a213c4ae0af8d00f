#include "engine/TextIndex.h"

#include <bit>
#include <cstring>

#include "engine/KeywordSearcher.h"
#include "engine/SourceText.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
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

bool MatchesAt(const char* data, std::size_t size, std::size_t pos, std::string_view literal) {
    const std::size_t length = literal.size();
    if (pos + length > size) {
        return false;
    }
    if (length > 16) {
        return std::memcmp(data + pos, literal.data(), length) == 0;
    }
    // Keywords are short: a call per candidate would cost more than this.
    for (std::size_t i = 0; i < length; ++i) {
        if (data[pos + i] != literal[i]) {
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

// The line ends of [begin, end) where no wider registers are.
std::size_t CountLineEndsPortable(const char* begin, const char* end) {
    // 16 bytes at a time with the compiler's vector types (one SSE2 or NEON
    // register): a compare gives -1 per '\n', subtracted into unsigned byte
    // counters (255 at most, so they wrap nowhere) that are folded after
    // 255 rounds.
    using Bytes = signed char __attribute__((vector_size(16)));
    using Counts = unsigned char __attribute__((vector_size(16)));
    const Bytes newline = {'\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n',
                           '\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n'};
    std::size_t count = 0;
    while (end - begin >= 16) {
        Counts sums{};
        for (int rounds = 0; end - begin >= 16 && rounds < 255; ++rounds) {
            Bytes chunk;
            std::memcpy(&chunk, begin, sizeof chunk);
            sums -= reinterpret_cast<Counts>(chunk == newline);
            begin += 16;
        }
        std::uint64_t lanes[2];
        std::memcpy(lanes, &sums, sizeof lanes);
        for (std::uint64_t lane : lanes) {
            lane = (lane & 0x00FF00FF00FF00FFull) + ((lane >> 8) & 0x00FF00FF00FF00FFull);
            count += static_cast<std::size_t>((lane * 0x0001000100010001ull) >> 48);
        }
    }
    // The rest, eight bytes at a time: a byte equal to '\n' becomes 0x80.
    while (end - begin >= 8) {
        std::uint64_t word;
        std::memcpy(&word, begin, sizeof word);
        const std::uint64_t x = word ^ 0x0A0A0A0A0A0A0A0Aull;
        const std::uint64_t zero =
            ~(((x & 0x7F7F7F7F7F7F7F7Full) + 0x7F7F7F7F7F7F7F7Full) | x) & 0x8080808080808080ull;
        count += static_cast<std::size_t>(((zero >> 7) * 0x0101010101010101ull) >> 56);
        begin += 8;
    }
    for (; begin < end; ++begin) {
        count += *begin == '\n' ? 1 : 0;
    }
    return count;
}

#if defined(__x86_64__) || defined(__i386__)
// What the pass over whole 64-byte blocks compares: a literal's first byte
// and the rarest of its others (a one-byte literal: its byte twice).
constexpr std::size_t kMostProbes = 16;

struct ProbeTests {
    const std::string_view* literal;
    std::size_t slot;  // its list of hits
    char first;
    char second;
    std::size_t at;  // of `second`
    bool wholeByPair;
};

struct BlockTests {
    ProbeTests probe[kMostProbes];
    std::size_t probes = 0;
};

// What the pass over whole 64-byte blocks fills.
struct BlockOut {
    std::vector<std::uint32_t>* hits;  // one list a probe
    std::int32_t* lineAt;              // a line a block
    std::uint64_t* ends;               // the line ends of a block
    std::int32_t line;
    bool nul;
};

// One pass a window, in the widest registers the processor has: 64 bytes
// are one compare with AVX-512, two with AVX2, four with SSE2.
__attribute__((target("avx512f,avx512bw"), always_inline)) inline std::uint64_t Equal64(
    const char* p, __m512i byte) {
    return _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(p), byte);
}

__attribute__((target("avx2"), always_inline)) inline std::uint64_t Equal64(const char* p,
                                                                            __m256i byte) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, byte))) |
           static_cast<std::uint64_t>(
               static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, byte))))
               << 32;
}

inline std::uint64_t Equal64(const char* p, __m128i byte) {
    auto lane = [&](int k) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        return static_cast<std::uint64_t>(
            static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, byte))));
    };
    return lane(0) | lane(1) << 16 | lane(2) << 32 | lane(3) << 48;
}

#define QM_BLOCKS_NAME IndexBlocksAvx512
#define QM_BLOCKS_TARGET __attribute__((target("avx512f,avx512bw,popcnt,bmi")))
#define QM_BLOCKS_EQUAL Equal64
#define QM_BLOCKS_VEC __m512i
#define QM_BLOCKS_SPLAT _mm512_set1_epi8
#define QM_BLOCKS_ACC __m512i
#define QM_BLOCKS_ACC_INIT _mm512_set1_epi8(-1)
#define QM_BLOCKS_ZEROS(acc, p) (acc = _mm512_min_epu8(acc, _mm512_loadu_si512(p)))
#define QM_BLOCKS_ANY_ZERO(acc) (_mm512_cmpeq_epi8_mask(acc, _mm512_setzero_si512()) != 0)
#define QM_BLOCKS_POPCOUNT __builtin_popcountll
#include "engine/TextIndexBlocks.h"

#define QM_BLOCKS_NAME IndexBlocksAvx2
#define QM_BLOCKS_TARGET __attribute__((target("avx2,popcnt,bmi")))
#define QM_BLOCKS_EQUAL Equal64
#define QM_BLOCKS_VEC __m256i
#define QM_BLOCKS_SPLAT _mm256_set1_epi8
#define QM_BLOCKS_ACC __m256i
#define QM_BLOCKS_ACC_INIT _mm256_set1_epi8(-1)
#define QM_BLOCKS_ZEROS(acc, p)                                                        \
    (acc = _mm256_min_epu8(                                                            \
         acc, _mm256_min_epu8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), \
                              _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32)))))
#define QM_BLOCKS_ANY_ZERO(acc) \
    (_mm256_movemask_epi8(_mm256_cmpeq_epi8(acc, _mm256_setzero_si256())) != 0)
#define QM_BLOCKS_POPCOUNT __builtin_popcountll
#include "engine/TextIndexBlocks.h"

#define QM_BLOCKS_NAME IndexBlocksSse2
#define QM_BLOCKS_TARGET
#define QM_BLOCKS_EQUAL Equal64
#define QM_BLOCKS_VEC __m128i
#define QM_BLOCKS_SPLAT _mm_set1_epi8
#define QM_BLOCKS_ACC std::uint64_t
#define QM_BLOCKS_ACC_INIT 0
#define QM_BLOCKS_ZEROS(acc, p) (acc |= Equal64(p, _mm_setzero_si128()))
#define QM_BLOCKS_ANY_ZERO(acc) ((acc) != 0)
#define QM_BLOCKS_POPCOUNT CountBits
#include "engine/TextIndexBlocks.h"

// A line count 64 bytes a compare, for what the reader counts before a
// window is indexed.
__attribute__((target("avx512f,avx512bw,popcnt"))) std::size_t CountLineEndsAvx512(
    const char* begin, const char* end) {
    const __m512i newline = _mm512_set1_epi8('\n');
    std::size_t count = 0;
    for (; end - begin >= 64; begin += 64) {
        count += static_cast<std::size_t>(__builtin_popcountll(Equal64(begin, newline)));
    }
    return count + CountLineEndsPortable(begin, end);
}

__attribute__((target("avx2,popcnt"))) std::size_t CountLineEndsAvx2(const char* begin,
                                                                     const char* end) {
    const __m256i newline = _mm256_set1_epi8('\n');
    std::size_t count = 0;
    for (; end - begin >= 64; begin += 64) {
        count += static_cast<std::size_t>(__builtin_popcountll(Equal64(begin, newline)));
    }
    return count + CountLineEndsPortable(begin, end);
}

using IndexBlocks = void (*)(const char*, std::size_t, std::size_t, const BlockTests&, BlockOut&);

bool CpuHas(TextIndex::Width width) {
    __builtin_cpu_init();
    switch (width) {
        case TextIndex::Width::Avx512:
            return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("popcnt") &&
                   __builtin_cpu_supports("bmi");
        case TextIndex::Width::Avx2:
            return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
                   __builtin_cpu_supports("bmi");
        default:
            return true;
    }
}

// The pass of `width`; the widest this processor runs is chosen once.
IndexBlocks PassOf(TextIndex::Width width) {
    static const IndexBlocks widest = CpuHas(TextIndex::Width::Avx512) ? IndexBlocksAvx512
                                      : CpuHas(TextIndex::Width::Avx2) ? IndexBlocksAvx2
                                                                       : IndexBlocksSse2;
    switch (width) {
        case TextIndex::Width::Widest:
            return widest;
        case TextIndex::Width::Avx512:
            return IndexBlocksAvx512;
        case TextIndex::Width::Avx2:
            return IndexBlocksAvx2;
        case TextIndex::Width::Sse2:
            return IndexBlocksSse2;
        case TextIndex::Width::Bytes:
            break;
    }
    return nullptr;
}
#endif

}  // namespace

bool TextIndex::Runs(Width width) {
#if defined(__x86_64__) || defined(__i386__)
    return CpuHas(width);
#else
    return width == Width::Widest || width == Width::Bytes;
#endif
}

std::size_t TextIndex::CountLineEnds(const char* begin, const char* end, Width width) {
#if defined(__x86_64__) || defined(__i386__)
    static const bool avx512 = CpuHas(Width::Avx512);
    static const bool avx2 = CpuHas(Width::Avx2);
    if (width == Width::Widest) {
        width = avx512 ? Width::Avx512 : avx2 ? Width::Avx2 : Width::Sse2;
    }
    switch (width) {
        case Width::Avx512:
            return CountLineEndsAvx512(begin, end);
        case Width::Avx2:
            return CountLineEndsAvx2(begin, end);
        default:
            break;
    }
#else
    static_cast<void>(width);
#endif
    // SSE2 alone, or another processor: 16 bytes a compare.
    return CountLineEndsPortable(begin, end);
}

void TextIndex::Build(SourceText& text, std::span<const std::string_view> literals, Width width) {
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
#if defined(__x86_64__) || defined(__i386__)
    // Probes beyond the first 16 (rare: that many keywords) take the
    // byte-by-byte pass alone.
    const IndexBlocks pass = PassOf(width);
    if (pass != nullptr && probes.size() <= kMostProbes && size >= 64 + reach) {
        BlockTests tests;
        for (std::size_t i = 0; i < probes.size(); ++i) {
            const Probe& probe = probes[i];
            if (!probe.literal.empty()) {  // an empty one occurs nowhere
                tests.probe[tests.probes++] = {
                    &probe.literal, i,
                    probe.first,    probe.at != 0 ? probe.second : probe.first,
                    probe.at,       probe.wholeByPair};
            }
        }
        const std::size_t end = (size - reach) / 64 * 64;
        lines_.resize(end / 64);
        newlines_.resize(end / 64);
        BlockOut out{hits_.data(), lines_.data(), newlines_.data(), line, nul};
        pass(data, size, end, tests, out);
        for (std::size_t at = 0; at < end; at += kLineBlock) {
            lines.push_back(lines_[at / 64]);
        }
        line = out.line;
        nul = out.nul;
        pos = end;
    }
#else
    static_cast<void>(width);  // byte by byte alone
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
                MatchesAt(data, size, pos, probes[i].literal)) {
                hits_[i].push_back(static_cast<std::uint32_t>(pos));
            }
        }
    }
    if (lines.empty()) {
        lines.push_back(line);
    }
    text.hasNul_ = nul;
    text.index_ = this;
    size_ = size;
}

std::int32_t TextIndex::LineAt(std::size_t offset) const {
    const std::size_t block = offset / 64;
    const std::uint64_t before = (std::uint64_t{1} << (offset % 64)) - 1;
    return lines_[block] + CountBits(newlines_[block] & before);
}

std::size_t TextIndex::LineStart(std::size_t offset) const {
    std::size_t block = offset / 64;
    std::uint64_t before = newlines_[block] & ((std::uint64_t{1} << (offset % 64)) - 1);
    while (before == 0) {
        if (block == 0) {
            return 0;
        }
        before = newlines_[--block];
    }
    return block * 64 + static_cast<std::size_t>(64 - std::countl_zero(before));
}

std::size_t TextIndex::LineEnd(std::size_t offset) const {
    std::size_t block = offset / 64;
    std::uint64_t after = newlines_[block] & ~((std::uint64_t{1} << (offset % 64)) - 1);
    while (after == 0) {
        if (++block == newlines_.size()) {
            return size_;
        }
        after = newlines_[block];
    }
    return block * 64 + static_cast<std::size_t>(std::countr_zero(after)) + 1;
}

}  // namespace qm::engine
