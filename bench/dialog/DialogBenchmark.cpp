// What opening a dialog costs: reading its template, and making its window
// with every control, WM_INITDIALOG and the destruction.
#include <benchmark/benchmark.h>

#include "platform/win/Dialog.h"
#include "platform/win/ListView.h"
#include "res/embed/Resources.h"

namespace {

// The label gives the control count of the last load, and a template that fails to load shows as 0
// controls instead of stopping the run.
void BM_ReadTemplate(benchmark::State& state) {
    // Fetched once outside the loop, so the time covers only LoadDialog.
    const auto module = qm::res::Module();
    const int id = static_cast<int>(state.range(0));
    std::size_t controls = 0;
    for (auto _ : state) {
        qm::StatusOr<qm::platform::DialogTemplate> loaded = module->LoadDialog(id);
        controls = loaded ? loaded->items.size() : 0;
        benchmark::DoNotOptimize(controls);
    }
    state.SetLabel(std::to_string(controls) + " controls");
}
BENCHMARK(BM_ReadTemplate)->Arg(105)->Arg(110)->Arg(113);

void BM_CreateAndDestroyDialog(benchmark::State& state) {
    qm::res::Install();
    const int id = static_cast<int>(state.range(0));
    for (auto _ : state) {
        qm::platform::Dialog dialog(id);
        bool created = dialog.Create();
        benchmark::DoNotOptimize(created);
        // Destroyed inside the timed loop, so each round pays for one creation and one teardown
        // and starts without a window.
        dialog.DestroyWindow();
    }
}
BENCHMARK(BM_CreateAndDestroyDialog)->Arg(105)->Arg(110)->Arg(113);

// Filling the viewer's list: the rows of a container of state.range(0) elements.
void BM_FillListView(benchmark::State& state) {
    qm::res::Install();
    qm::platform::Dialog dialog(105);
    dialog.Create();
    auto* list = dialog.Item<qm::platform::ListView>(261);
    list->InsertColumn(0, "Variable Path", 0, 100);
    list->InsertColumn(1, "Variable values", 0, 400);
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Empties the list so that rows don't pile up from round to round; clearing the previous
        // round's rows is therefore part of the time.
        list->DeleteAllItems();
        for (int i = 0; i < rows; ++i) {
            // The text of column 1 goes to the row InsertItem returns, not to `i`.
            int row = list->InsertItem(i, "( Element " + std::to_string(i) + " )");
            list->SetItemText(row, 1, std::to_string(i));
        }
    }
    // With 1,000 rows, 50 iterations count as 50,000 items, which gives a rate per row that can be
    // compared between the two sizes.
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_FillListView)->Arg(1000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
