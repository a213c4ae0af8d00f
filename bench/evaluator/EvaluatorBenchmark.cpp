// Debugger round trips dominate a walk. Each benchmark walks a 10,000
// element container of the fixture through gdb and, in the same run, times
// gdb's own print of a real std::list<int> / std::map<int,int> of the same
// size with the libstdc++ pretty-printers. Reported: evaluations and gdb
// commands per element and the ratio of the walk's time to gdb's print.
// The 100,000-element walks report how much gdb's memory grew against what
// the snapshot of the nodes holds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "EvaluatorHarness.h"
#include "FixtureSession.h"
#include "FixtureValues.h"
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

// gdb's own print, all elements; the viewer's 100-element limit is put back.
double GdbPrintSeconds(const char* variable, const char* lastElement) {
    auto& gdb = *Gdb();
    // With a limit in place gdb would stop early and its time would cover part of the container.
    // The setting is changed outside the timed section.
    gdb.Command("-gdb-set print elements unlimited");
    std::string output;
    auto start = Clock::now();
    bool ok = gdb.Console(std::string("print ") + variable, &output);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    gdb.Command("-gdb-set print elements 100");
    // Finding the last element in the output proves that gdb printed to the end. A shortened print
    // would make the ratio meaningless, so the program stops.
    if (!ok || output.find(lastElement) == std::string::npos) {
        std::fprintf(stderr, "gdb's print of %s is incomplete\n", variable);
        std::exit(1);
    }
    return seconds;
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

// Times the evaluator's walk over `name` and, outside the library's clock, gdb's print of
// `stdName`. `kind` selects the evaluator and has to fit the container, and `lastElement` is the
// text that must appear in gdb's output.
void Walk(benchmark::State& state, int kind, const char* name, const char* stdName,
          const char* lastElement) {
    auto gdb = Gdb();
    CEvaluatorSet set(gdb);
    qm::stlview::test::FakeViewer viewer;
    CContainerEvaluator& evaluator = *set.GetEvaluator(kind);
    evaluator.SetVariableName(name);
    // Comparing the size as well catches a container that was read wrongly before any time is
    // spent on walking it.
    if (!evaluator.Prepare() || evaluator.GetSize() != fixture::kBigCount) {
        state.SkipWithError("Prepare failed");
        return;
    }
    // Set before Start(), because WaitDone() below learns of the end of the walk through this
    // window.
    evaluator.SetProgressWindow(viewer.Progress());
    double walkSeconds = 0;
    double printSeconds = 0;
    std::size_t evaluations = 0;
    std::size_t commands = 0;
    for (auto _ : state) {
        // The session's counters keep running across benchmarks, so the walk's share is the
        // difference. It is taken before GdbPrintSeconds sends commands of its own.
        std::size_t before = gdb->EvaluationCount();
        std::size_t commandsBefore = gdb->CommandCount();
        auto start = Clock::now();
        evaluator.Start(0, fixture::kBigCount);
        viewer.WaitDone();
        walkSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        evaluations += gdb->EvaluationCount() - before;
        commands += gdb->CommandCount() - commandsBefore;
        // The checks and gdb's print stay out of the benchmark's reported time; the print has its
        // own clock.
        state.PauseTiming();
        if (evaluator.GetCount() != fixture::kBigCount || evaluator.GetValue(0).empty()) {
            state.SkipWithError("walk incomplete");
        }
        printSeconds += GdbPrintSeconds(stdName, lastElement);
        state.ResumeTiming();
    }
    // Sums are averaged over runs and elements: 600 commands in 3 walks of 10,000 elements are
    // 0.02 per element.
    auto runs = static_cast<double>(state.iterations());
    state.counters["evals_per_element"] =
        static_cast<double>(evaluations) / (runs * fixture::kBigCount);
    state.counters["gdb_commands_per_element"] =
        static_cast<double>(commands) / (runs * fixture::kBigCount);
    state.counters["walk_ms"] = 1000 * walkSeconds / runs;
    state.counters["gdb_print_ms"] = 1000 * printSeconds / runs;
    // Both sums cover the same number of runs, so they divide directly. A result of 2.0 means the
    // walk took twice as long as gdb's print.
    state.counters["ratio_to_gdb_print"] = walkSeconds / printSeconds;
}

void BM_ListWalk(benchmark::State& state) {
    // The last argument is how gdb's pretty-printer shows the final element. It must follow any
    // change to the fixture, or GdbPrintSeconds ends the program.
    Walk(state, 6, "bigList", "stdList", "[9999] = 29998");
}

void BM_MapWalk(benchmark::State& state) {
    Walk(state, 2, "bigMap", "stdMap", "[19998] = 99980001");
}

// Walks the larger containers for memory rather than speed, so gdb's own print is left out; its
// allocations would blur the growth.
void HugeWalk(benchmark::State& state, int kind, const char* name) {
    auto gdb = Gdb();
    CEvaluatorSet set(gdb);
    qm::stlview::test::FakeViewer viewer;
    CContainerEvaluator& evaluator = *set.GetEvaluator(kind);
    evaluator.SetVariableName(name);
    if (!evaluator.Prepare() || evaluator.GetSize() != fixture::kHugeCount) {
        state.SkipWithError("Prepare failed");
        return;
    }
    evaluator.SetProgressWindow(viewer.Progress());
    // Taken after Prepare(), so what that step made gdb allocate is not counted as growth of the
    // walk.
    double rssBefore = GdbMemoryKb("VmRSS");
    // VmHWM is the highest memory use so far and does not fall when memory is freed. If an earlier
    // walk peaked at 300,000 kB and this one reaches 250,000, the growth shown is 0, so the order
    // of the benchmarks matters.
    double peakBefore = GdbMemoryKb("VmHWM");
    double snapshotKb = 0;
    std::size_t commands = gdb->CommandCount();
    for (auto _ : state) {
        evaluator.Start(0, fixture::kHugeCount);
        viewer.WaitDone();
        // Converted to units of 1024 bytes, as /proc uses, so it compares directly with the growth
        // counters.
        snapshotKb = static_cast<double>(gdb->SnapshotBytes()) / 1024;
        if (evaluator.GetCount() != fixture::kHugeCount || evaluator.GetValue(0).empty()) {
            state.SkipWithError("walk incomplete");
        }
    }
    state.counters["gdb_rss_growth_kb"] = GdbMemoryKb("VmRSS") - rssBefore;
    state.counters["gdb_peak_growth_kb"] = GdbMemoryKb("VmHWM") - peakBefore;
    state.counters["snapshot_kb"] = snapshotKb;
    state.counters["snapshot_nodes"] = static_cast<double>(gdb->SnapshotNodes());
    // A total for the whole loop, not an average, which is the same thing with the single
    // iteration registered below.
    state.counters["gdb_commands"] = static_cast<double>(gdb->CommandCount() - commands);
}

void BM_HugeListWalk(benchmark::State& state) {
    HugeWalk(state, 6, "hugeList");
}

void BM_HugeMapWalk(benchmark::State& state) {
    HugeWalk(state, 2, "hugeMap");
}

// Fixed iteration counts keep the library from repeating slow walks in search of a suitable
// number. The huge walks run once, so their memory growth belongs to one walk.
BENCHMARK(BM_ListWalk)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_MapWalk)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_HugeListWalk)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_HugeMapWalk)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
