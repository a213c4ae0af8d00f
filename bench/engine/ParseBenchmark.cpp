// Times a full parse of a generated workspace against ripgrep searching the
// same files for the same keywords, and reports the database's memory
// against the bytes of the texts it captured.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>

#include "RunTimesReporter.h"
#include "SyntheticWorkspace.h"
#include "engine/CKeywordDatabase.h"
#include "engine/COutputJob.h"
#include "engine/CSourceScanner.h"

namespace {

using qm::bench::SyntheticWorkspace;

// The second keyword is the start of the first, so a "// NOTE: " line contains both. BM_Ripgrep
// spells out the same two strings in its command; change them together or the comparison no longer
// searches for the same thing.
const std::vector<std::string> kKeywords = {"// NOTE: ", "// "};

// Generated on the first call and shared by the benchmarks that use it. main makes that first call
// before it runs them, so writing the files is never timed.
SyntheticWorkspace& Workspace() {
    static SyntheticWorkspace workspace(
        [] {
            // Unset means 4000 files; text that doesn't start with a number gives 0, as strtoul
            // does.
            const char* files = std::getenv("QM_BENCH_FILES");
            return files != nullptr ? std::strtoul(files, nullptr, 10) : 4000ul;
        }(),
        16);
    return workspace;
}

// Adds up entry sizes through every project, file and keyword, so text entered under two keywords
// counts twice. The tree is reached through `state`, which has to live until the walk is over.
std::size_t CapturedBytes(qm::engine::CKeywordDatabase& database) {
    std::size_t bytes = 0;
    auto state = database.Lock();
    for (auto& [project, files] : state->tree.Entries()) {
        for (auto& [path, scanner] : files) {
            for (auto& [keyword, results] : scanner.Entries()) {
                for (const auto& entry : results.Entries()) {
                    bytes += entry.size;
                }
            }
        }
    }
    return bytes;
}

void BM_FullParse(benchmark::State& state) {
    SyntheticWorkspace& ws = Workspace();
    double heapBytes = 0;
    double captured = 0;
    for (auto _ : state) {
        // Heap bytes in use before the database exists; the same figure after the parse, less this
        // one, is taken as the database's memory.
        const std::size_t before = mallinfo2().uordblks;
        auto database = std::make_unique<qm::engine::CKeywordDatabase>(ws.projects, kKeywords);
        // The parse is over only when Wait returns. Without it, the time and both memory figures
        // would be taken from an unfinished database.
        database->RunParse().Wait(qm::platform::kInfinite);
        // Measuring and destroying the database are kept out of the time. Both figures must be
        // taken before the reset, and the counters below report those of the last iteration.
        state.PauseTiming();
        heapBytes = static_cast<double>(mallinfo2().uordblks - before);
        captured = static_cast<double>(CapturedBytes(*database));
        database.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * ws.bytes));
    state.counters["files"] = static_cast<double>(ws.files.size());
    state.counters["captured_MB"] = captured / 1e6;
    state.counters["database_MB"] = heapBytes / 1e6;
    // A heap growth of 30 MB for 20 MB of captured text gives 1.5.
    state.counters["memory_ratio"] = heapBytes / captured;
}

void BM_ScanSingleThread(benchmark::State& state) {
    SyntheticWorkspace& ws = Workspace();
    std::vector<std::string> keywords = kKeywords;
    for (auto _ : state) {
        for (const std::string& file : ws.files) {
            // One scanner per file, one after another on this thread and without a database, so
            // the result is the cost of scanning alone.
            qm::engine::CSourceScanner scanner(file, keywords);
            benchmark::DoNotOptimize(scanner.Run());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * ws.bytes));
}

void BM_Ripgrep(benchmark::State& state) {
    SyntheticWorkspace& ws = Workspace();
    // -F searches for plain strings, as patterns aren't needed. The command goes through a shell,
    // hence the quotes around the path, and starting the shell and rg is part of the time.
    const std::string command =
        "rg -F -n --no-heading -e '// NOTE: ' -e '// ' '" + ws.sources.string() + "' > /dev/null";
    for (auto _ : state) {
        int status = std::system(command.c_str());
        // rg exits with 1 when nothing matches, so a workspace without either keyword ends here
        // too, not only a missing rg.
        if (status != 0) {
            state.SkipWithError("rg failed (is ripgrep installed?)");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * ws.bytes));
}

// A workspace of 1,000,000 findings: 2,000 files of 500 marked lines, every
// other one followed by a comment line that continues it, then a line of code.
struct ManyFindings {
    // Asked for 0 files, it serves as the temp folder that the constructor fills and that is
    // removed at the end. Declared before `database`, it is destroyed after it.
    SyntheticWorkspace files{0, 1};
    std::shared_ptr<qm::engine::CKeywordDatabase> database;
    ManyFindings() {
        std::string dsp;
        for (int f = 0; f < 2000; ++f) {
            // File 83 becomes Dir3/File83.h: 83 % 40 is 3, and odd numbers are headers. The number
            // keeps names unique across the 40 folders.
            const std::string name = "Dir" + std::to_string(f % 40) + "/File" + std::to_string(f) +
                                     (f % 2 == 0 ? ".cpp" : ".h");
            std::string text;
            for (int i = 0; i < 500; ++i) {
                text += "    x = f(" + std::to_string(i) + "); // NOTE: finding " +
                        std::to_string(i) + " of file " + std::to_string(f) + "\n";
                if (i % 2 == 0) {
                    text += "    // and the comment line that continues it\n";
                }
                text += "    y += x;\n";  // ends the run of comment lines
            }
            const auto path = files.root / "src" / name;
            std::filesystem::create_directories(path.parent_path());
            // The temporary stream closes at the end of the statement, so the file is complete on
            // disk before the parse below.
            std::ofstream(path, std::ios::binary) << text;
            // Relative to the project's folder `p`, so the path climbs one level to reach `src`.
            dsp += "SOURCE=..\\src\\" + name + "\n";
        }
        std::filesystem::create_directories(files.root / "p");
        std::ofstream(files.root / "p" / "many.dsp", std::ios::binary) << dsp;
        database = std::make_shared<qm::engine::CKeywordDatabase>(
            std::vector<std::string>{(files.root / "p" / "many.dsp").string()}, kKeywords);
        database->RunParse().Wait(qm::platform::kInfinite);
    }
};

// Takes the listing in blocks, as the command line does, and drops it.
class NullOutput : public qm::engine::IOutputSink {
public:
    // Listings are asked for in blocks and counted in PrintLines; anything sent to PrintLine is
    // dropped uncounted.
    bool TakesBlocks() const override { return true; }
    bool PrintLines(std::string_view lines) override {
        bytes += lines.size();
        return true;
    }
    void PrintLine(std::string_view) override {}
    std::size_t bytes = 0;
};

void BM_ViewOfAMillionFindings(benchmark::State& state) {
    // Static because the library may call this function several times while it settles on an
    // iteration count; the files are written and parsed only once.
    static ManyFindings many;
    auto output = std::make_shared<NullOutput>();
    std::size_t lines = 0;
    for (auto _ : state) {
        // A new job each round, so building, sorting and printing are all timed while the parsed
        // database is reused.
        qm::engine::COutputJob job(output, many.database, "", "");
        job.AddSortKey(qm::engine::FindingColumn::FileName);
        job.AddSortKey(qm::engine::FindingColumn::FileDirectory);
        lines = job.Print();
    }
    state.counters["findings"] = static_cast<double>(lines);
    // `output` adds up the bytes of all rounds of this call, so 300 MB over 3 iterations reports
    // 100.
    state.counters["MB_out"] =
        static_cast<double>(output->bytes) / 1e6 / static_cast<double>(state.iterations());
}

// One file of 60,000 consecutive "// NOTE: " lines: each finding goes on
// with the rest of the run, and every line is cut at the limit.
struct LongCommentRun {
    SyntheticWorkspace files{0, 1};
    std::shared_ptr<qm::engine::CKeywordDatabase> database;
    LongCommentRun() {
        std::string text;
        for (int i = 0; i < 60000; ++i) {
            // No line of code comes between the comments, unlike in ManyFindings, so the whole
            // file is one unbroken run.
            text += "// NOTE: remember item " + std::to_string(i) + "\n";
        }
        std::filesystem::create_directories(files.root / "p");
        std::ofstream(files.root / "p" / "run.cpp", std::ios::binary) << text;
        // The source lies beside the project file, so its bare name is enough.
        std::ofstream(files.root / "p" / "run.dsp", std::ios::binary) << "SOURCE=run.cpp\n";
        database = std::make_shared<qm::engine::CKeywordDatabase>(
            std::vector<std::string>{(files.root / "p" / "run.dsp").string()}, kKeywords);
        database->RunParse().Wait(qm::platform::kInfinite);
    }
};

void BM_ViewOfALongCommentRun(benchmark::State& state) {
    static LongCommentRun run;
    auto output = std::make_shared<NullOutput>();
    std::size_t lines = 0;
    for (auto _ : state) {
        qm::engine::COutputJob job(output, run.database, "", "");
        job.AddSortKey(qm::engine::FindingColumn::FileDirectory);
        lines = job.Print();
    }
    state.counters["findings"] = static_cast<double>(lines);
    state.counters["MB_out"] =
        static_cast<double>(output->bytes) / 1e6 / static_cast<double>(state.iterations());
}

BENCHMARK(BM_ViewOfAMillionFindings)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ViewOfALongCommentRun)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FullParse)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ScanSingleThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
// Real time is essential here: rg works in a process of its own, whose CPU time the benchmark's
// own CPU clock doesn't include.
BENCHMARK(BM_Ripgrep)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The ratios of the runs against each other.
void PrintRatios(const qm::bench::RunTimesReporter& times) {
    // Looked up by prefix because the library appends settings such as the minimum time to the
    // name. Both runs report milliseconds, so 120 against 80 prints 1.5; a benchmark left out by a
    // filter gives 0 and no ratio is printed.
    const double parse = times.TimeOf("BM_FullParse");
    const double rg = times.TimeOf("BM_Ripgrep");
    if (parse > 0 && rg > 0) {
        std::cout << "\nfull parse / ripgrep = " << parse / rg
                  << " (end to end against ripgrep: bench/scripts/compare-ripgrep.sh)\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of argv, and has to come before the benchmarks run.
    benchmark::Initialize(&argc, argv);
    std::cout << "workspace: " << Workspace().files.size() << " files, " << Workspace().bytes / 1e6
              << " MB\n";
    qm::bench::RunTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The reporter holds times only after the run, so the ratio comes last.
    PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
