// The container viewer listing 100,000 elements of a list walked through
// gdb, beside the bare walk of the same list by the evaluator alone, in
// one run. Reported: the walk, the viewer's whole time from Evaluate to
// its last row, and the viewer's own share (the queued progress notices
// and the filling of the list after the walk) against the walk.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "host/standin/debugger/GdbMiDebugger.h"
#include "options/settings/SettingsStore.h"
#include "platform/registry/Registry.h"
#include "platform/win/Geometry.h"
#include "platform/win/ListView.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ModalHook.h"
#include "platform/win/ProgressBar.h"
#include "platform/win/UserInput.h"
#include "res/embed/Resources.h"
#include "stlview/dialog/CStlDbgDlg.h"

namespace {

using qm::host::standin::GdbMiDebugger;
using namespace qm::platform;
using Clock = std::chrono::steady_clock;

constexpr int kRows = 100000;
constexpr int kListKind = 6;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::shared_ptr<GdbMiDebugger>& Gdb() {
    static std::shared_ptr<GdbMiDebugger> gdb = [] {
        auto started = GdbMiDebugger::Start();
        if (!started || !(*started)->LoadProgram(QM_VIEWER_BENCH_PROGRAM) ||
            !(*started)->InsertBreakpoint("Checkpoint") || !(*started)->Run()) {
            std::fprintf(stderr, "the benchmark program did not stop under gdb\n");
            std::exit(1);
        }
        return *started;
    }();
    return gdb;
}

// A window that counts done notices, with the progress bar the walk moves.
class DoneCounter : public Window {
public:
    DoneCounter() : Window("#32770", 105, "bench") {}
    LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override {
        if (message == WM_EVALUATION_DONE) {
            ++done;
        }
        return Window::WindowProc(message, w, l);
    }
    int done = 0;
};

void BM_BareWalk(benchmark::State& state) {
    qm::stlview::CEvaluatorSet set(Gdb());
    auto window = Window::Create<DoneCounter>(HWND());
    auto progress = Window::Create<ProgressBar>(window->Handle(), 227);
    auto& evaluator = *set.GetEvaluator(kListKind);
    evaluator.SetVariableName("bigList");
    if (!evaluator.Prepare() || evaluator.GetSize() != kRows) {
        state.SkipWithError("Prepare failed");
        return;
    }
    evaluator.SetProgressWindow(progress->Handle());
    for (auto _ : state) {
        int target = window->done + 1;
        evaluator.Start(0, kRows);
        window->Queue()->PumpUntil([&] { return window->done >= target; }, kInfinite);
    }
    if (evaluator.GetCount() != kRows || evaluator.GetValue(kRows - 1) != "299998") {
        state.SkipWithError("walk incomplete");
    }
}

void BM_ViewerFill(benchmark::State& state) {
    const std::string registry =
        (std::filesystem::temp_directory_path() / "qm_viewer_bench.reg").string();
    RegistryUseFile(registry);
    qm::res::Install();
    double walkSeconds = 0;
    double ownSeconds = 0;
    int rows = 0;
    for (auto _ : state) {
        qm::options::SettingsStore store(HKEY_CURRENT_USER, qm::options::kSettingsKeyPath);
        if (!store.Load().ok()) {
            state.SkipWithError("the settings could not be read or written");
            break;
        }
        ScopedModalHook hook([&](ModalRequest& request) {
            auto& dialog = static_cast<qm::stlview::CStlDbgDlg&>(*request.dialog);
            HWND viewer = request.window;
            auto start = Clock::now();
            UserClick(viewer, 228);
            // The walk alone, its progress notices left queued.
            dialog.CurrentEvaluator()->Worker().Wait(kInfinite);
            walkSeconds += Since(start);
            auto shown = Clock::now();
            MessageQueue::ForCurrentThread()->PumpUntil(
                [&] { return !IsWindowEnabled(GetDlgItem(viewer, 200)); }, kInfinite);
            ownSeconds += Since(shown);
            rows = ControlOf<ListView>(viewer, 261)->GetItemCount();
        });
        qm::stlview::CStlDbgDlg dialog(HWND(), Gdb(), &store);
        dialog.SetVariableName("bigList");
        dialog.DoModal();
    }
    RegistryUseFile("");
    std::filesystem::remove(registry);
    if (rows != kRows) {
        state.SkipWithError("the list was not filled");
        return;
    }
    auto runs = static_cast<double>(state.iterations());
    state.counters["walk_ms"] = 1000 * walkSeconds / runs;
    state.counters["viewer_own_ms"] = 1000 * ownSeconds / runs;
    state.counters["own_share_of_walk"] = ownSeconds / walkSeconds;
}

BENCHMARK(BM_BareWalk)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ViewerFill)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
