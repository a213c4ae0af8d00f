#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstring>

#include "platform/crash/DwarfSymbols.h"
#include "platform/crash/LoadedModules.h"
#include "support/ChildProcess.h"
#include "support/MappedFiles.h"

namespace qm::platform {
namespace {

[[gnu::noinline]] int LookedUpFunction(int x) {
    return x * 3 + 1;
}

void ReadModule(const char* name, std::uintptr_t bias, void* context) {
    int error = 0;
    if (DwarfSymbols::LoadModule(name, bias, error)) {
        ++*static_cast<int*>(context);
    }
}

TEST(DwarfSymbols, AReportsLookupsNeverLoadTheDebuginfodClient) {
    // The client brings libcurl and the TLS libraries: into every process
    // if it were loaded beforehand, into a crashed one if in the report.
    // In a child of its own, so nothing another test loaded counts.
    const int status = test::WaitChild(test::ForkChild([] {
        PrepareModuleNames();
        if (!DwarfSymbols::Load() || !DwarfSymbols::Begin()) {
            return 1;
        }
        if (test::MapsFile("libdebuginfod")) {
            return 2;
        }
        // Every module, as a report reads them: system libraries without
        // debug information of their own among them.
        int read = 0;
        ForEachModule(ReadModule, &read);
        char name[256];
        std::uintptr_t displacement = 0;
        const auto address = reinterpret_cast<std::uintptr_t>(&LookedUpFunction);
        const bool found = DwarfSymbols::Symbol(address, name, sizeof name, displacement);
        DwarfSymbols::End();
        if (read < 2 || !found || std::strstr(name, "LookedUpFunction") == nullptr) {
            return 3;
        }
        return test::MapsFile("libdebuginfod") ? 4 : 0;
    }));
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no libdw, 2: loaded with libdw, 3: no symbols, "
                                         "4: loaded by the lookups";
    EXPECT_EQ(LookedUpFunction(1), 4);
}

}  // namespace
}  // namespace qm::platform
