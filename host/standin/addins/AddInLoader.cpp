/*
 * Turns the registry's list of add-ins into loaded, connected objects and takes them down again.
 * LoadEnabled collects the ProgIDs that are switched on and passes each to Load, which goes from
 * ProgID to class id, module path, class factory and add-in object, then connects it. Each success
 * is kept in addIns_, in load order, and UnloadAll works through that list from the back. The
 * cookie given at connection is what ties an add-in to its commands when it is unloaded.
 */
#include "host/standin/addins/AddInLoader.h"

#include "platform/com/ClassFactory.h"
#include "platform/registry/RegistryText.h"
#include "platform/win/MessageQueue.h"

namespace qm::host::standin {

using namespace platform;

namespace {

using GetClassObjectFunction = HRESULT (*)(REFCLSID, REFIID, void**);
using CanUnloadNowFunction = HRESULT (*)();

std::string AddInKey(const std::string& progId) {
    return std::string(kIdeAddInsKey) + "\\" + progId;
}

// An HRESULT is printed as unsigned so that failures read in their usual form: E_FAIL gives
// "0x80004005", ten characters plus the terminator.
std::string Hex(HRESULT hr) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
    return text;
}

}  // namespace

// A missing list key means no add-ins, not a failure.
std::vector<std::string> AddInLoader::LoadEnabled() {
    std::vector<std::string> failures;
    RegKey list;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kIdeAddInsKey, 0, KEY_READ, list.Put()) != ERROR_SUCCESS) {
        return failures;
    }
    std::vector<std::string> enabled;
    for (DWORD index = 0;; ++index) {
        char name[256];
        DWORD size = sizeof name;
        if (RegEnumKeyEx(list.Get(), index, name, &size) != ERROR_SUCCESS) {
            break;
        }
        std::string progId(name, size);
        auto value = RegGetText(HKEY_CURRENT_USER, AddInKey(progId), nullptr);
        if (value && value->starts_with('1')) {
            enabled.push_back(progId);
        }
    }
    // The names are gathered and the key closed before anything is loaded, because Load writes
    // below this key.
    list.Close();
    for (const auto& progId : enabled) {
        if (Status loaded = Load(progId); !loaded) {
            failures.push_back(loaded.Context(progId).Message());
        }
    }
    return failures;
}

Status AddInLoader::Load(const std::string& progId) {
    LoadedAddIn entry;
    entry.progId = progId;
    auto clsidText = RegGetText(HKEY_CLASSES_ROOT, progId + "\\CLSID", nullptr);
    auto clsid = clsidText ? ParseGuid(*clsidText) : std::nullopt;
    if (!clsid) {
        return Status::Error("no class registered for this ProgID");
    }
    entry.clsid = *clsid;
    auto module =
        RegGetText(HKEY_CLASSES_ROOT, "CLSID\\" + *clsidText + "\\InprocServer32", nullptr);
    if (!module || module->find('/') == std::string::npos) {
        return Status::Error("no module file registered for class " + *clsidText);
    }
    entry.modulePath = *module;
    StatusOr<Library> library = LoadModule(*module, kInProcServerExports);
    if (!library) {
        return library.status();
    }
    entry.module = std::move(library).value();
    auto getClassObject = entry.module.Function<GetClassObjectFunction>("DllGetClassObject");
    if (getClassObject == nullptr) {
        return Status::Error(*module + ": not a COM server (no DllGetClassObject)");
    }
    // Declared after `entry`, so an early return releases the factory while the module is still
    // open.
    ComPtr<IClassFactory> factory;
    HRESULT hr = getClassObject(entry.clsid, IClassFactory::kIid, factory.PutVoid());
    if (FAILED(hr) || !factory) {
        return Status::Error("DllGetClassObject failed: " + Hex(hr));
    }
    hr = factory->CreateInstance(nullptr, IDSAddIn::kIid, entry.addIn.PutVoid());
    factory.Reset();
    if (FAILED(hr) || !entry.addIn) {
        return Status::Error("the class factory made no add-in object: " + Hex(hr));
    }
    // Must be read before the value is written below; its presence alone counts, not its text.
    entry.firstTime = !RegGetText(HKEY_CURRENT_USER, AddInKey(progId), kFirstLoadDoneValue);
    entry.cookie = nextCookie_++;
    // Starts as false, so an add-in that leaves it untouched counts as refusing. The HRESULT of
    // OnConnection is not looked at.
    VARIANT_BOOL connected = VARIANT_FALSE;
    entry.addIn->OnConnection(static_cast<IApplication*>(&application_),
                              entry.firstTime ? VARIANT_TRUE : VARIANT_FALSE, entry.cookie,
                              &connected);
    entry.connected = connected != VARIANT_FALSE;
    RegSetText(HKEY_CURRENT_USER, AddInKey(progId), kFirstLoadDoneValue, "1");
    addIns_.push_back(std::move(entry));
    return {};
}

void AddInLoader::Unload(LoadedAddIn& entry) {
    if (entry.addIn) {
        entry.addIn->OnDisconnection(VARIANT_TRUE);
        entry.addIn.Reset();
    }
    application_.Commands().RemoveAddIn(entry.cookie);
    // Messages still queued for the add-in's windows go while its code is there.
    MessageQueue::ForCurrentThread()->PumpPending();
    if (!entry.module) {
        return;
    }
    // Asked only now, after our reference and the commands are gone. A module without this export
    // is treated as still in use.
    auto canUnloadNow = entry.module.Function<CanUnloadNowFunction>("DllCanUnloadNow");
    if (canUnloadNow != nullptr && canUnloadNow() == S_OK) {
        entry.module.Reset();
    } else {
        entry.module.Release();  // still in use: it stays loaded
    }
}

// Each entry leaves the list once unloaded, so a second call, as from the destructor after
// StandinIde's, finds nothing to do.
void AddInLoader::UnloadAll() {
    while (!addIns_.empty()) {
        Unload(addIns_.back());
        addIns_.pop_back();
    }
}

}  // namespace qm::host::standin
