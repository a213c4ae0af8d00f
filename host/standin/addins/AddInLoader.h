#pragma once

#include <string>
#include <vector>

#include "host/api/IDSAddIn.h"
#include "host/standin/ide/Application.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Guid.h"
#include "platform/dynlib/DynLib.h"

namespace qm::host::standin {

// The IDE's list of add-ins below HKEY_CURRENT_USER: one subkey per add-in,
// named by its ProgID, whose default value "1" switches it on.
inline constexpr char kIdeAddInsKey[] = "Software\\Microsoft\\DevStudio\\6.0\\AddIns";
// Set in an add-in's key once it has been loaded, so later loads are not
// first loads.
inline constexpr char kFirstLoadDoneValue[] = "FirstLoadDone";

struct LoadedAddIn {
    std::string progId;
    platform::CLSID clsid;
    std::string modulePath;
    std::int32_t cookie = 0;
    bool firstTime = false;
    bool connected = false;
    platform::ComPtr<IDSAddIn> addIn;
    platform::Library module;
};

// Loads add-ins as the IDE does: the ProgID's class in the registry, its
// module opened, the module's class factory asked for the add-in object,
// OnConnection. A refused connection leaves the add-in loaded until the
// unloading, so whatever it registered elsewhere stays valid. Unloading
// calls OnDisconnection, drops the IDE's references to the add-in's
// objects and closes the module only when DllCanUnloadNow allows it.
class AddInLoader {
public:
    explicit AddInLoader(Application& application) : application_(application) {}
    ~AddInLoader() { UnloadAll(); }
    AddInLoader(const AddInLoader&) = delete;
    AddInLoader& operator=(const AddInLoader&) = delete;

    // Every enabled add-in of the IDE's list, in key order; the messages of
    // those that could not be loaded.
    std::vector<std::string> LoadEnabled();
    // One add-in by its ProgID; fails when it cannot be loaded
    // (OnConnection refusing is not a failure: see `connected`).
    Status Load(const std::string& progId);
    // In the reverse order of loading.
    void UnloadAll();

    const std::vector<LoadedAddIn>& AddIns() const { return addIns_; }

private:
    void Unload(LoadedAddIn& addIn);

    Application& application_;
    std::vector<LoadedAddIn> addIns_;
    std::int32_t nextCookie_ = 1;
};

}  // namespace qm::host::standin
