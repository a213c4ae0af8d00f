#pragma once

#include <gtest/gtest.h>

#include "platform/dynlib/DynLib.h"

namespace qm::test {

// Unloads every AddInComm module a test had the add-in load. The add-in
// keeps the one it found loaded for the life of the process, as in the IDE,
// and loads it once more with each connection. A test's copy lives in its
// own temp folder: left loaded, the next test (or the same one repeated)
// would see it by name in place of its own. Call it only once nothing the
// add-in holds points into the module.
inline void UnloadAddInCommModules() {
    for (const char* name : {"AIC.mod", "AIC.dll"}) {
        // The lifetime test connects a thousand times; the bound only ends
        // the loop for a module that stays.
        for (int load = 0; load < 100000; ++load) {
            platform::HMODULE module = platform::GetModuleHandle(name);
            if (module == nullptr || !platform::FreeLibrary(module)) {
                break;
            }
        }
        EXPECT_EQ(platform::GetModuleHandle(name), nullptr) << name << " stays loaded";
    }
}

}  // namespace qm::test
