// The pass of TextIndex over whole 64-byte blocks, written once and
// included by TextIndex.cpp once for each instruction set it is built for
// (no include guard on purpose). Before each inclusion TextIndex.cpp
// defines:
//   QM_BLOCKS_NAME         the function's name
//   QM_BLOCKS_TARGET       its target attribute (the instruction set)
//   QM_BLOCKS_VEC          a register of bytes, QM_BLOCKS_SPLAT(c) one filled with c
//   QM_BLOCKS_EQUAL(p, v)  the 64-bit mask of the bytes of [p, p + 64) equal to v's
//   QM_BLOCKS_ZEROS(acc, p) folds [p, p + 64) into `acc`, a byte minimum
//   QM_BLOCKS_ANY_ZERO(acc) whether a byte folded into `acc` was 0
//   QM_BLOCKS_ACC          the type of `acc`, QM_BLOCKS_ACC_INIT its start
//   QM_BLOCKS_POPCOUNT(x)  the set bits of a 64-bit word
// The include ends by undefining them.

QM_BLOCKS_TARGET void QM_BLOCKS_NAME(const char* data, std::size_t size, std::size_t end,
                                     const BlockTests& tests, BlockOut& out) {
    // The probes' bytes and offsets as locals, so that they stay in
    // registers through the stores of the loop.
    QM_BLOCKS_VEC first[kMostProbes];
    QM_BLOCKS_VEC second[kMostProbes];
    std::size_t at[kMostProbes];
    const std::size_t probes = tests.probes;
    for (std::size_t i = 0; i < probes; ++i) {
        first[i] = QM_BLOCKS_SPLAT(tests.probe[i].first);
        second[i] = QM_BLOCKS_SPLAT(tests.probe[i].second);
        at[i] = tests.probe[i].at;
    }
    const QM_BLOCKS_VEC newline = QM_BLOCKS_SPLAT('\n');
    std::int32_t line = out.line;
    QM_BLOCKS_ACC zeros = QM_BLOCKS_ACC_INIT;
    for (std::size_t pos = 0; pos < end; pos += 64) {
        const char* p = data + pos;
        const std::uint64_t ends = QM_BLOCKS_EQUAL(p, newline);
        out.lineAt[pos / 64] = line;
        out.ends[pos / 64] = ends;
        line += static_cast<std::int32_t>(QM_BLOCKS_POPCOUNT(ends));
        QM_BLOCKS_ZEROS(zeros, p);
        // Most blocks hold no candidate at all: one test for all probes.
        std::uint64_t candidates[kMostProbes];
        std::uint64_t any = 0;
#pragma GCC unroll 16
        for (std::size_t i = 0; i < kMostProbes; ++i) {
            if (i < probes) {
                candidates[i] =
                    QM_BLOCKS_EQUAL(p, first[i]) & QM_BLOCKS_EQUAL(p + at[i], second[i]);
                any |= candidates[i];
            }
        }
        if (any == 0) {
            continue;
        }
        for (std::size_t i = 0; i < probes; ++i) {
            const ProbeTests& probe = tests.probe[i];
            for (std::uint64_t bits = candidates[i]; bits != 0; bits &= bits - 1) {
                const std::size_t hit = pos + static_cast<std::size_t>(std::countr_zero(bits));
                if (probe.wholeByPair ? hit + probe.literal->size() <= size
                                      : MatchesAt(data, size, hit, *probe.literal)) {
                    out.hits[probe.slot].push_back(static_cast<std::uint32_t>(hit));
                }
            }
        }
    }
    out.line = line;
    out.nul = out.nul || QM_BLOCKS_ANY_ZERO(zeros);
}

#undef QM_BLOCKS_NAME
#undef QM_BLOCKS_TARGET
#undef QM_BLOCKS_EQUAL
#undef QM_BLOCKS_VEC
#undef QM_BLOCKS_SPLAT
#undef QM_BLOCKS_ZEROS
#undef QM_BLOCKS_ANY_ZERO
#undef QM_BLOCKS_ACC
#undef QM_BLOCKS_ACC_INIT
#undef QM_BLOCKS_POPCOUNT
