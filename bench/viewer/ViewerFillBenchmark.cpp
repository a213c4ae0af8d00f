// The container viewer as a user starts it, on a container of every kind
// of 10,000 and of 100,000 elements (characters for the strings) walked
// through gdb: the click on Evaluate, the walk with its progress, the list
// filled (a row an element, two a map's pair, a row each 80 characters of
// a string). Set against gdb's own print of the standard library's
// container of the same size and values, in the same run (the target is at
// most 0.2). Reported: the walk, the viewer's whole time from the click to
// its last row and the viewer's own share (the queued progress notices and
// the filling of the list after the walk), and the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchContainers.h"
#include "FixtureSession.h"
#include "options/settings/SettingsStore.h"
#include "platform/registry/Registry.h"
#include "platform/win/Geometry.h"
#include "platform/win/ListView.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ModalHook.h"
#include "platform/win/UserInput.h"
#include "res/embed/Resources.h"
#include "stlview/dialog/CStlDbgDlg.h"

namespace {

using qm::host::standin::GdbMiDebugger;
using qm::stlview::CStlDbgDlg;
using namespace qm::platform;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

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

int RowsOf(const bench::Container& c) {
    if (c.IsText()) {
        return (c.count + 79) / 80;
    }
    return c.kind == 2 ? 2 * c.count : c.count;
}

void ViewerWalk(benchmark::State& state, const bench::Container& c) {
    const std::string registry =
        (std::filesystem::temp_directory_path() / "qm_viewer_bench.reg").string();
    RegistryUseFile(registry);
    qm::res::Install();
    double walkSeconds = 0;
    double viewerSeconds = 0;
    int rows = 0;
    std::string kind;
    for (auto _ : state) {
        qm::options::SettingsStore store(HKEY_CURRENT_USER, qm::options::kSettingsKeyPath);
        if (!store.Load().ok()) {
            state.SkipWithError("the settings could not be read or written");
            break;
        }
        bench::ForgetWhatWasRead(*Gdb());
        ScopedModalHook hook([&](ModalRequest& request) {
            auto& dialog = static_cast<CStlDbgDlg&>(*request.dialog);
            HWND viewer = request.window;
            kind = GetWindowText(GetDlgItem(viewer, CStlDbgDlg::kKinds));
            auto start = Clock::now();
            UserClick(viewer, CStlDbgDlg::kEvaluate);
            // The walk alone, its progress notices left queued.
            dialog.CurrentEvaluator()->Worker().Wait(kInfinite);
            walkSeconds += Since(start);
            MessageQueue::ForCurrentThread()->PumpUntil(
                [&] { return !IsWindowEnabled(GetDlgItem(viewer, CStlDbgDlg::kAbort)); },
                kInfinite);
            viewerSeconds += Since(start);
            rows = ControlOf<ListView>(viewer, CStlDbgDlg::kList)->GetItemCount();
        });
        CStlDbgDlg dialog(HWND(), Gdb(), &store);
        dialog.SetVariableName(c.name);
        dialog.DoModal();
    }
    RegistryUseFile("");
    std::filesystem::remove(registry);
    if (rows != RowsOf(c)) {
        state.SkipWithError(("the list has " + std::to_string(rows) + " rows, " + kind).c_str());
        return;
    }
    const double runs = static_cast<double>(state.iterations());
    const double printSeconds = bench::GdbPrintSeconds(*Gdb(), c);
    state.counters["walk_ms"] = 1000 * walkSeconds / runs;
    state.counters["viewer_ms"] = 1000 * viewerSeconds / runs;
    state.counters["viewer_own_ms"] = 1000 * (viewerSeconds - walkSeconds) / runs;
    state.counters["gdb_print_ms"] = 1000 * printSeconds;
    state.counters["ratio_to_gdb_print"] = viewerSeconds / runs / printSeconds;
}

[[maybe_unused]] const bool kRegistered = [] {
    for (const bench::Container& c : bench::kContainers) {
        const std::string name =
            std::string("BM_Viewer/") + c.label + "/" + std::to_string(c.count);
        benchmark::RegisterBenchmark(name.c_str(),
                                     [&c](benchmark::State& state) { ViewerWalk(state, c); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(c.count == fixture::kHugeCount ? 1 : 3)
            ->UseRealTime();
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
