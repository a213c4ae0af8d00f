// The add-in module through the stand-in IDE: one connection and
// disconnection (with the module kept loaded), one load and unload of the
// module, and one command invoked late-bound by its name.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/standin/addins/AddInLoader.h"
#include "platform/dynlib/DynLib.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryText.h"

namespace {

using namespace qm;
using namespace qm::platform;

constexpr char kProgId[] = "Quillmark.DSAddIn.1";

// A registry file of its own with the module registered and enabled.
class Registered {
public:
    Registered() {
        // A writable array, because mkdtemp puts the real directory name over the six X characters
        // in place.
        char pattern[] = "/tmp/qm_addin_bench_XXXXXX";
        dir_ = ::mkdtemp(pattern);
        // The switch to the new file comes before DllRegisterServer, so that the entries of the
        // registration land there and not in the registry used otherwise.
        RegistryUseFile(dir_ + "/registry.reg");
        Library module(LoadLibrary(QM_ADDIN_MODULE));
        reinterpret_cast<HRESULT (*)()>(GetProcAddress(module.Get(), "DllRegisterServer"))();
        RegSetText(HKEY_CURRENT_USER, std::string(host::standin::kIdeAddInsKey) + "\\" + kProgId,
                   nullptr, "1");
    }
    ~Registered() {
        RegistryUseFile("");
        std::filesystem::remove_all(dir_);
    }

private:
    std::string dir_;
};

void ConnectAndDisconnect(benchmark::State& state) {
    Registered registered;
    Library held(LoadLibrary(QM_ADDIN_MODULE));
    auto ide = ComObject<host::IApplication>::Make<host::standin::Application>();
    host::standin::AddInLoader loader(*ide);
    for (auto _ : state) {
        loader.Load(kProgId).Ignore();  // a round that fails unloads nothing
        loader.UnloadAll();
    }
}
BENCHMARK(ConnectAndDisconnect)->Unit(benchmark::kMicrosecond);

void LoadAndUnloadTheModule(benchmark::State& state) {
    Registered registered;
    auto ide = ComObject<host::IApplication>::Make<host::standin::Application>();
    host::standin::AddInLoader loader(*ide);
    for (auto _ : state) {
        loader.Load(kProgId).Ignore();  // a round that fails unloads nothing
        loader.UnloadAll();
    }
}
BENCHMARK(LoadAndUnloadTheModule)->Unit(benchmark::kMicrosecond);

void ExecuteCommandByName(benchmark::State& state) {
    Registered registered;
    auto ide = ComObject<host::IApplication>::Make<host::standin::Application>();
    host::standin::AddInLoader loader(*ide);
    if (Status loaded = loader.Load(kProgId); !loaded) {
        state.SkipWithError(loaded.Message().c_str());
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ide->ExecuteCommand(u"ReparseWorkspace"));
    }
    loader.UnloadAll();
}
BENCHMARK(ExecuteCommandByName);

}  // namespace

BENCHMARK_MAIN();
