// Loading and saving a store of 2,000 keys (target: well under 50 ms each),
// and reading a 10 MB registry file.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "options/settings/SettingsStore.h"
#include "platform/registry/Registry.h"

namespace {

using qm::options::kSettingsKeyPath;
using qm::options::SettingKey;
using qm::options::SettingsStore;
namespace platform = qm::platform;

// A registry file in a fresh folder, removed afterwards.
class BenchRegistry {
public:
    BenchRegistry() {
        // mkdtemp writes the folder's name over the X's in place, so the pattern must be a
        // modifiable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "qmbench-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
        platform::RegistryUseFile(File());
    }
    ~BenchRegistry() {
        // Points the registry away from the file before the folder that holds it is removed.
        platform::RegistryUseFile("");
        std::filesystem::remove_all(dir_);
    }
    std::string File() const { return dir_ + "/registry.reg"; }

private:
    std::string dir_;
};

// 20 groups of 100 keys make the 2,000 keys in the benchmarks' names.
constexpr int kGroups = 20;
constexpr int kKeysPerGroup = 100;

// Key 42 of group 3 is "group3\key42" with the value "value 42 of generation 1". A new generation
// changes every value, so a save after it finds all 2,000 keys changed.
void Fill(SettingsStore& store, int generation) {
    for (int g = 0; g < kGroups; ++g) {
        for (int k = 0; k < kKeysPerGroup; ++k) {
            const std::string key = "group" + std::to_string(g) + "\\key" + std::to_string(k);
            store.SetString(
                SettingKey::FromText(key),
                "value " + std::to_string(k) + " of generation " + std::to_string(generation));
        }
    }
}

void BM_LoadStoreOf2000Keys(benchmark::State& state) {
    BenchRegistry registry;
    {
        SettingsStore store(platform::HKEY_CURRENT_USER, kSettingsKeyPath);
        // The filling store lives only in this block, so it is saved and destroyed before the
        // timed loop starts.
        Fill(store, 0);
        if (qm::Status written = store.TrySave(); !written.ok()) {
            state.SkipWithError(written.Message().c_str());
            return;
        }
    }
    for (auto _ : state) {
        auto store = std::make_unique<SettingsStore>(platform::HKEY_CURRENT_USER, kSettingsKeyPath);
        platform::RegistryUseFile(
            registry.File());  // drop the cache: read the file as a new process
        if (!store->Load().ok()) {
            state.SkipWithError("the file did not load");
        }
        benchmark::DoNotOptimize(store->Entries().size());
        // Destroying the store is left out of the time, which covers construction, the switch of
        // file and the load.
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadStoreOf2000Keys)->Unit(benchmark::kMillisecond);

void BM_SaveStoreOf2000ChangedKeys(benchmark::State& state) {
    BenchRegistry registry;
    // Declared after `registry`, so it is destroyed first, while the registry file and its folder
    // still exist.
    SettingsStore store(platform::HKEY_CURRENT_USER, kSettingsKeyPath);
    int generation = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Untimed; `generation` goes up each round, because saving the same values again would not
        // measure a store of changed keys.
        Fill(store, ++generation);
        state.ResumeTiming();
        if (qm::Status written = store.TrySave(); !written.ok()) {  // one atomic rewrite with fsync
            state.SkipWithError(written.Message().c_str());
            break;
        }
    }
}
BENCHMARK(BM_SaveStoreOf2000ChangedKeys)->Unit(benchmark::kMillisecond);

void BM_Load10MbRegistryFile(benchmark::State& state) {
    BenchRegistry registry;
    {
        std::ofstream out(registry.File());
        out << "REGEDIT4\n\n";
        std::size_t written = 0;
        // The size is checked only between keys. Each key holds 200 values in about 11,800 bytes,
        // so the loop ends after roughly 890 keys, slightly over 10 MB.
        for (int key = 0; written < 10u * 1024 * 1024; ++key) {
            std::string section =
                "[HKEY_CURRENT_USER\\Software\\Bulk\\Key" + std::to_string(key) + "]\n";
            out << section;
            written += section.size();
            for (int v = 0; v < 100; ++v) {
                std::string line = "\"value" + std::to_string(v) + "\"=\"" + std::string(80, 'x') +
                                   "\"\n\"count" + std::to_string(v) + "\"=dword:0000002a\n";
                out << line;
                written += line.size();
            }
        }
        out << "[HKEY_CURRENT_USER\\" << kSettingsKeyPath << "\\search]\n\"search1\"=\"TODO\"\n";
    }
    // Read after the block above has closed the stream; earlier, buffered text could be missing
    // from the size.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(registry.File()));
    for (auto _ : state) {
        // Set again each round, as in BM_LoadStoreOf2000Keys, so that the file is read anew and
        // not taken from the cache.
        platform::RegistryUseFile(registry.File());
        auto store = std::make_unique<SettingsStore>(platform::HKEY_CURRENT_USER, kSettingsKeyPath);
        if (!store->Load().ok() || store->GetString(qm::options::Keys::kFirstKeyword) != "TODO") {
            state.SkipWithError("the file did not load");
        }
        state.PauseTiming();
        store.reset();  // its save is not part of loading
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Load10MbRegistryFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
