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

#include "EvaluatorHarness.h"
#include "FixtureSession.h"
#include "FixtureValues.h"
#include "stlview/evaluator/CEvaluatorSet.h"

namespace {

using qm::host::standin::GdbMiDebugger;
using qm::stlview::CContainerEvaluator;
using qm::stlview::CEvaluatorSet;
using Clock = std::chrono::steady_clock;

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
double GdbPrintSeconds(const std::string& variable, int count) {
    auto& gdb = *Gdb();
    gdb.Command("-gdb-set print elements unlimited");
    std::string output;
    auto start = Clock::now();
    bool ok = gdb.Console("print " + variable, &output);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    gdb.Command("-gdb-set print elements 100");
    if (!ok || output.size() < static_cast<std::size_t>(count)) {
        std::fprintf(stderr, "gdb's print of %s is incomplete\n", variable.c_str());
        std::exit(1);
    }
    return seconds;
}

// A field of gdb's /proc status ("VmRSS", "VmHWM"), in kB.
double GdbMemoryKb(const char* field) {
    std::ifstream status("/proc/" + std::to_string(Gdb()->Pid()) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::strtod(line.c_str() + line.find(':') + 1, nullptr);
        }
    }
    return 0;
}

// A container of the fixture and the standard library's that gdb prints.
struct Container {
    const char* label;
    int kind;  // the viewer's type list index
    const char* name;
    const char* stdName;
    int count;
};

void Walk(benchmark::State& state, const Container& c) {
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
    const bool text = c.kind == 0 || c.kind >= 7;
    const double rssBefore = GdbMemoryKb("VmRSS");
    const double peakBefore = GdbMemoryKb("VmHWM");
    double walkSeconds = 0;
    double snapshotKb = 0;
    double snapshotNodes = 0;
    std::size_t evaluations = 0;
    std::size_t commands = 0;
    for (auto _ : state) {
        // Every walk reads the program afresh, as the first after a stop.
        gdb->Command("-gdb-set print elements 100");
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
        const bool whole = text ? evaluator.GetValue(0).size() == static_cast<std::size_t>(c.count)
                                : evaluator.GetCount() == c.count && !evaluator.GetValue(0).empty();
        if (!whole) {
            state.SkipWithError("walk incomplete");
        }
    }
    const double runs = static_cast<double>(state.iterations());
    const double printSeconds = GdbPrintSeconds(c.stdName, c.count);
    state.counters["evals_per_element"] = static_cast<double>(evaluations) / (runs * c.count);
    state.counters["gdb_commands_per_element"] = static_cast<double>(commands) / (runs * c.count);
    state.counters["walk_ms"] = 1000 * walkSeconds / runs;
    state.counters["gdb_print_ms"] = 1000 * printSeconds;
    state.counters["ratio_to_gdb_print"] = walkSeconds / runs / printSeconds;
    if (c.count == fixture::kHugeCount && (c.kind == 2 || c.kind == 6)) {
        state.counters["gdb_rss_growth_kb"] = GdbMemoryKb("VmRSS") - rssBefore;
        state.counters["gdb_peak_growth_kb"] = GdbMemoryKb("VmHWM") - peakBefore;
        state.counters["snapshot_kb"] = snapshotKb;
        state.counters["snapshot_nodes"] = snapshotNodes;
    }
}

const Container kContainers[] = {
    {"list", 6, "bigList", "stdList", fixture::kBigCount},
    {"list", 6, "hugeList", "stdHugeList", fixture::kHugeCount},
    {"map", 2, "bigMap", "stdMap", fixture::kBigCount},
    {"map", 2, "hugeMap", "stdHugeMap", fixture::kHugeCount},
    {"set", 4, "bigSet", "stdSet", fixture::kBigCount},
    {"set", 4, "hugeSet", "stdHugeSet", fixture::kHugeCount},
    {"vector", 1, "bigVector", "stdVector", fixture::kBigCount},
    {"vector", 1, "hugeVector", "stdHugeVector", fixture::kHugeCount},
    {"string", 0, "bigString", "stdString", fixture::kBigCount},
    {"string", 0, "hugeString", "stdHugeString", fixture::kHugeCount},
    {"wide", 8, "bigBstr", "stdWide", fixture::kBigCount},
    {"wide", 8, "hugeBstr", "stdHugeWide", fixture::kHugeCount},
};

[[maybe_unused]] const bool kRegistered = [] {
    for (const Container& c : kContainers) {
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
