// Debugger round trips dominate a walk. Each benchmark walks a container of
// the fixture of every kind (list, map, set, vector, narrow and wide
// string) of 10,000 and of 100,000 elements or characters through gdb and,
// in the same run, times gdb's own print of the standard library's
// container of the same size and values with the libstdc++
// pretty-printers. Reported: evaluations and gdb commands per element, the
// walk's time, gdb's print's and their ratio (the target is at most 0.2);
// the 100,000-element list and map walks also report how much gdb's memory
// grew against what the snapshot of the nodes holds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "BenchContainers.h"
#include "EvaluatorHarness.h"
#include "FixtureSession.h"
#include "stlview/evaluator/CEvaluatorSet.h"

namespace {

using qm::host::standin::GdbMiDebugger;
using qm::stlview::CContainerEvaluator;
using qm::stlview::CEvaluatorSet;
using Clock = std::chrono::steady_clock;

// One gdb session, started by the first benchmark that asks for it and shared by those after it.
// Its counters and memory therefore carry over from walk to walk, and callers work with
// differences. No benchmark can run without it, so a failed start ends the program.
std::shared_ptr<GdbMiDebugger>& Gdb() {
    static std::shared_ptr<GdbMiDebugger> gdb = [] {
        std::string error;
        auto started = fixture::StartAtCheckpoint(&error);
        if (!started) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        return started;
    }();
    return gdb;
}

// A field of gdb's /proc status ("VmRSS", "VmHWM"), in kB.
double GdbMemoryKb(const char* field) {
    // Reads the status of the gdb process, not of this one. For "VmRSS:   51200 kB", strtod starts
    // after the colon, skips the blanks and stops at the unit, giving 51200. A field that is not
    // there gives 0.
    std::ifstream status("/proc/" + std::to_string(Gdb()->Pid()) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::strtod(line.c_str() + line.find(':') + 1, nullptr);
        }
    }
    return 0;
}

void Walk(benchmark::State& state, const bench::Container& c) {
    auto gdb = Gdb();
    CEvaluatorSet set(gdb);
    qm::stlview::test::FakeViewer viewer;
    CContainerEvaluator& evaluator = *set.GetEvaluator(c.kind);
    evaluator.SetVariableName(c.name);
    if (!evaluator.Prepare() || evaluator.GetSize() != c.count) {
        state.SkipWithError("Prepare failed");
        return;
    }
    evaluator.SetProgressWindow(viewer.Progress());
    const double rssBefore = GdbMemoryKb("VmRSS");
    const double peakBefore = GdbMemoryKb("VmHWM");
    double walkSeconds = 0;
    double snapshotKb = 0;
    double snapshotNodes = 0;
    std::size_t evaluations = 0;
    std::size_t commands = 0;
    for (auto _ : state) {
        bench::ForgetWhatWasRead(*gdb);
        std::size_t before = gdb->EvaluationCount();
        std::size_t commandsBefore = gdb->CommandCount();
        auto start = Clock::now();
        evaluator.Start(0, c.count);
        viewer.WaitDone();
        walkSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        evaluations += gdb->EvaluationCount() - before;
        commands += gdb->CommandCount() - commandsBefore;
        snapshotKb = static_cast<double>(gdb->SnapshotBytes()) / 1024;
        snapshotNodes = static_cast<double>(gdb->SnapshotNodes());
        const bool whole = c.IsText()
                               ? evaluator.GetValue(0).size() == static_cast<std::size_t>(c.count)
                               : evaluator.GetCount() == c.count && !evaluator.GetValue(0).empty();
        if (!whole) {
            state.SkipWithError("walk incomplete");
        }
    }
    const double runs = static_cast<double>(state.iterations());
    // gdb's memory before its own print, which keeps far more.
    const double rssGrowth = GdbMemoryKb("VmRSS") - rssBefore;
    const double peakGrowth = GdbMemoryKb("VmHWM") - peakBefore;
    const double printSeconds = bench::GdbPrintSeconds(*gdb, c);
    state.counters["evals_per_element"] = static_cast<double>(evaluations) / (runs * c.count);
    state.counters["gdb_commands_per_element"] = static_cast<double>(commands) / (runs * c.count);
    state.counters["walk_ms"] = 1000 * walkSeconds / runs;
    state.counters["gdb_print_ms"] = 1000 * printSeconds;
    state.counters["ratio_to_gdb_print"] = walkSeconds / runs / printSeconds;
    if (c.count == fixture::kHugeCount && (c.kind == 2 || c.kind == 6)) {
        state.counters["gdb_rss_growth_kb"] = rssGrowth;
        state.counters["gdb_peak_growth_kb"] = peakGrowth;
        state.counters["snapshot_kb"] = snapshotKb;
        state.counters["snapshot_nodes"] = snapshotNodes;
    }
}

[[maybe_unused]] const bool kRegistered = [] {
    for (const bench::Container& c : bench::kContainers) {
        const std::string name = std::string("BM_Walk/") + c.label + "/" + std::to_string(c.count);
        benchmark::RegisterBenchmark(name.c_str(),
                                     [&c](benchmark::State& state) { Walk(state, c); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(c.count == fixture::kHugeCount ? 1 : 3)
            ->UseRealTime();
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
