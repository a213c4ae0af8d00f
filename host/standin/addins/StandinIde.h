#pragma once

#include <string>
#include <vector>

#include "host/standin/addins/AddInLoader.h"
#include "host/standin/ide/Application.h"

namespace qm::host::standin {

// One run of the stand-in IDE on the calling thread: the application with
// its main window, and the enabled add-ins loaded at start and unloaded
// (disconnected, their modules closed) at the end.
class StandinIde {
public:
    StandinIde();
    ~StandinIde();
    StandinIde(const StandinIde&) = delete;
    StandinIde& operator=(const StandinIde&) = delete;

    // Shows the main window and loads every enabled add-in; the messages of
    // those that could not be loaded.
    std::vector<std::string> Start();

    Application& App() { return *application_; }
    AddInLoader& AddIns() { return loader_; }

private:
    platform::ComPtr<Application> application_;
    AddInLoader loader_;
};

}  // namespace qm::host::standin
