// Times a listing of a generated workspace in one run: `quillmark view`
// through the add-in (the module registered, loaded and run in the
// headless stand-in IDE, the Macro pane streamed to standard output) and on
// its direct path, with warnings off and on; the stand-in IDE keeping the
// Macro pane as a window does (the module loaded per run, and once);
// straight through the engine; and ripgrep searching the same files. The
// add-in's own share is the first against the second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "addin/view/ApplicationOutput.h"
#include "bench/engine/RunTimesReporter.h"
#include "bench/engine/SyntheticWorkspace.h"
#include "cli/standin/HeadlessIde.h"
#include "cli/standin/RunRegistry.h"
#include "cli/view/ConsoleApplication.h"
#include "cli/view/ViewVerb.h"
#include "engine/CKeywordDatabase.h"
#include "engine/COutputJob.h"
#include "options/settings/SettingsStore.h"
#include "platform/dynlib/DynLib.h"
#include "platform/registry/Registry.h"

namespace {

using qm::bench::SyntheticWorkspace;

struct Workspace {
    SyntheticWorkspace files;
    std::string dsw;

    Workspace()
        : files(
              [] {
                  const char* count = std::getenv("QM_BENCH_FILES");
                  return count != nullptr ? std::strtoul(count, nullptr, 10) : 4000ul;
              }(),
              16) {
        dsw = (files.root / "bench.dsw").string();
        std::ofstream out(dsw, std::ios::binary);
        for (std::size_t p = 0; p < files.projects.size(); ++p) {
            out << "Project: \"p" << p << "\"=.\\projects\\p" << p << ".dsp - Package Owner=<4>\n";
        }
    }
};

Workspace& Generated() {
    static Workspace workspace;
    return workspace;
}

// Standard output of the runs: its lines counted, then dropped.
class NullBuffer : public std::streambuf {
public:
    std::size_t Lines() const { return lines_; }

protected:
    int overflow(int c) override {
        lines_ += c == '\n' ? 1 : 0;
        return c;
    }
    std::streamsize xsputn(const char* text, std::streamsize n) override {
        lines_ += static_cast<std::size_t>(std::count(text, text + n, '\n'));
        return n;
    }

private:
    std::size_t lines_ = 0;
};

// Prints the pane's text as the command line does; its count of lines.
double Print(const std::string& text) {
    NullBuffer buffer;
    std::ostream out(&buffer);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<double>(buffer.Lines());
}

double lastLines = 0;

void BM_EnginePath(benchmark::State& state) {
    Workspace& ws = Generated();
    for (auto _ : state) {
        auto database = std::make_shared<qm::engine::CKeywordDatabase>(
            ws.files.projects, std::vector<std::string>{"// NOTE: "});
        database->RunParse().Wait(qm::platform::kInfinite);
        // As `quillmark view` prints: UTF-8 lines to standard output.
        NullBuffer buffer;
        std::ostream out(&buffer);
        auto output = std::make_shared<qm::cli::ConsoleApplication>(out);
        qm::engine::COutputJob job(std::make_shared<qm::addin::ApplicationOutput>(output), database,
                                   "", "");
        job.AddSortKey(qm::engine::FindingColumn::FileDirectory);
        job.Start().Wait(qm::platform::kInfinite);
        lastLines = static_cast<double>(buffer.Lines());
    }
    state.counters["lines"] = lastLines;
}

void BM_AddInPath(benchmark::State& state) {
    Workspace& ws = Generated();
    const std::string none = (ws.files.root / "no-settings.reg").string();
    double lines = 0;
    for (auto _ : state) {
        auto registry = qm::cli::RunRegistry::Open(none);
        if (!registry) {
            state.SkipWithError(registry.status().Message().c_str());
            break;
        }
        {
            qm::options::SettingsStore store(qm::platform::HKEY_CURRENT_USER,
                                             qm::options::kSettingsKeyPath);
            qm::Status written = store.Load();
            store.SetInt(qm::options::Keys::kParseTime, INT_MAX);
            store.SetInt(qm::options::Keys::kShowTime, INT_MAX);
            if (written.ok()) {
                written = store.TrySave();
            }
            if (!written.ok()) {
                state.SkipWithError(written.Message().c_str());
                break;
            }
        }
        qm::cli::HeadlessIde ide;
        qm::Status ready = ide.LoadAddIn(QM_ADDIN_MODULE);
        if (ready) {
            ready = ide.OpenWorkspace(ws.dsw);
        }
        if (!ready) {
            state.SkipWithError(ready.Message().c_str());
            break;
        }
        ide.Run(u"ReparseWorkspace");
        if (ide.View("Show &All...") != 0u) {
            state.SkipWithError("the View did not list everything");
            break;
        }
        ide.Unload();
        lines = Print(ide.TakeMacroText()) - 1;  // the banner
    }
    state.counters["lines"] = lines;
}

// The commands alone, the add-in loaded once: Reparse and View per round.
void BM_AddInCommands(benchmark::State& state) {
    Workspace& ws = Generated();
    auto registry = qm::cli::RunRegistry::Open((ws.files.root / "no-settings.reg").string());
    if (!registry) {
        state.SkipWithError(registry.status().Message().c_str());
        return;
    }
    {
        qm::options::SettingsStore store(qm::platform::HKEY_CURRENT_USER,
                                         qm::options::kSettingsKeyPath);
        qm::Status written = store.Load();
        store.SetInt(qm::options::Keys::kParseTime, INT_MAX);
        store.SetInt(qm::options::Keys::kShowTime, INT_MAX);
        if (written.ok()) {
            written = store.TrySave();
        }
        if (!written.ok()) {
            state.SkipWithError(written.Message().c_str());
            return;
        }
    }
    qm::cli::HeadlessIde ide;
    qm::Status ready = ide.LoadAddIn(QM_ADDIN_MODULE);
    if (ready) {
        ready = ide.OpenWorkspace(ws.dsw);
    }
    if (!ready) {
        state.SkipWithError(ready.Message().c_str());
        return;
    }
    double lines = 0;
    for (auto _ : state) {
        ide.Run(u"ReparseWorkspace");
        if (ide.View("Show &All...") != 0u) {
            state.SkipWithError("the View did not list everything");
            break;
        }
        lines = Print(ide.TakeMacroText()) - 1;
    }
    state.counters["lines"] = lines;
}

// `quillmark view` as the command line runs it, through the add-in and,
// with a gate that holds nothing, straight through the engine. What each
// keeps for the end of the process is freed outside the timing, as the
// program leaves it to the exit.
void ViewVerb(benchmark::State& state, bool direct, bool quiet = true) {
    Workspace& ws = Generated();
    std::vector<std::string> args = {ws.dsw, "--registry",
                                     (ws.files.root / "no-settings.reg").string()};
    if (quiet) {
        args.push_back("--quiet");
    }
    const qm::engine::ParseGate gate =
        direct ? qm::engine::ParseGate([](std::string_view, const std::stop_token&) {})
               : qm::engine::ParseGate();
    std::size_t lines = 0;
    for (auto _ : state) {
        NullBuffer buffer;
        std::ostream out(&buffer);
        std::ostringstream err;
        std::shared_ptr<void> kept;
        if (qm::cli::RunViewVerb(args, QM_ADDIN_MODULE, out, err, false, gate, &kept) != 0) {
            state.SkipWithError(err.str().c_str());
            break;
        }
        lines = buffer.Lines();
        state.PauseTiming();
        kept.reset();
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(lines);
}

void BM_ViewVerbAddIn(benchmark::State& state) {
    ViewVerb(state, false);
}
void BM_ViewVerbDirect(benchmark::State& state) {
    ViewVerb(state, true);
}
// With warnings on: through the add-in the sources it could not read are
// looked for beside its parse.
void BM_ViewVerbAddInWarnings(benchmark::State& state) {
    ViewVerb(state, false, false);
}
void BM_ViewVerbDirectWarnings(benchmark::State& state) {
    ViewVerb(state, true, false);
}

void BM_Ripgrep(benchmark::State& state) {
    Workspace& ws = Generated();
    const std::string command =
        "rg -F -n --no-heading -e '// NOTE: ' '" + ws.files.sources.string() + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("rg failed (is ripgrep installed?)");
            break;
        }
    }
}

BENCHMARK(BM_AddInPath)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_AddInCommands)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_EnginePath)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_ViewVerbAddIn)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_ViewVerbDirect)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_ViewVerbAddInWarnings)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_ViewVerbDirectWarnings)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_Ripgrep)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);

// The ratios of the runs against each other.
void PrintRatios(const qm::bench::RunTimesReporter& times) {
    const double addIn = times.TimeOf("BM_AddInPath");
    const double commands = times.TimeOf("BM_AddInCommands");
    const double engine = times.TimeOf("BM_EnginePath");
    const double rg = times.TimeOf("BM_Ripgrep");
    if (addIn > 0 && engine > 0) {
        std::cout << "\nthe stand-in IDE keeping the Macro pane, the module loaded per run = "
                  << 100.0 * (addIn - engine) / engine << "% over the engine path\n";
    }
    if (commands > 0 && engine > 0) {
        std::cout << "  the commands alone, the module loaded once = "
                  << 100.0 * (commands - engine) / engine << "%\n";
    }
    const double verbAddIn = times.TimeOf("BM_ViewVerbAddIn");
    const double verbDirect = times.TimeOf("BM_ViewVerbDirect");
    if (verbAddIn > 0 && verbDirect > 0) {
        std::cout << "quillmark view through the add-in = "
                  << 100.0 * (verbAddIn - verbDirect) / verbDirect
                  << "% over its direct path (target: under 5%)\n";
    }
    const double loudAddIn = times.TimeOf("BM_ViewVerbAddInWarnings");
    const double loudDirect = times.TimeOf("BM_ViewVerbDirectWarnings");
    if (loudAddIn > 0 && loudDirect > 0) {
        std::cout << "  the same with warnings on = "
                  << 100.0 * (loudAddIn - loudDirect) / loudDirect << "%\n";
    }
    if (verbAddIn > 0 && rg > 0) {
        std::cout << "quillmark view through the add-in / ripgrep = " << verbAddIn / rg << "\n";
    }
    if (engine > 0 && rg > 0) {
        std::cout << "direct path / ripgrep = " << engine / rg << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Each run repeated, the repetitions of all runs shuffled together and
    // their medians compared: a machine whose load changes during the
    // minutes this takes changes every run alike. Flags given go first.
    std::string repetitions = "--benchmark_repetitions=7";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    std::vector<char*> args{argv[0], repetitions.data(), interleaving.data(), aggregates.data()};
    for (int i = 1; i < argc; ++i) {
        args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    // The quillmark program links the HTTP client the module uses; mapped
    // here once too, loading the module costs what it costs there rather
    // than thirty libraries more per round.
    const qm::platform::Library httpClient(qm::platform::LoadLibrary("libcurl.so.4"));
    std::cout << "workspace: " << Generated().files.files.size() << " files, "
              << Generated().files.bytes / 1e6 << " MB\n";
    qm::bench::RunTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
