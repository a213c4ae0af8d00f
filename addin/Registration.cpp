/*
 * Writes and removes the registry entries by which COM finds the add-in. Registering takes three
 * steps, the class keys, the type library and the description, and a failed step skips those after
 * it. Both directions open a RegistryBatch before their first change and commit it at the end,
 * where an error from a step takes precedence over one from the commit.
 */
#include "addin/Registration.h"

#include <vector>

#include "addin/Identifiers.h"
#include "host/api/AddInClass.h"
#include "platform/com/TypeLib.h"
#include "platform/fs/Path.h"
#include "platform/registry/RegistryText.h"

namespace qm::addin {

using namespace platform;

namespace {

std::string ClassKey() {
    return "CLSID\\" + GuidToString(host::kDSAddInClsid);
}

// Stops at the first entry that cannot be written and returns its error; the entries before it are
// not undone here.
HRESULT RegisterClass(const std::string& moduleFile) {
    const std::string clsid = GuidToString(host::kDSAddInClsid);
    struct Entry {
        std::string key;
        const char* name;
        std::string text;
    };
    // A null name stands for the key's default value. InprocServer32 appears twice because it
    // holds two values: the module file that COM loads and the threading model.
    const Entry entries[] = {
        {kProgId, nullptr, kClassDescription},
        {std::string(kProgId) + "\\CLSID", nullptr, clsid},
        {kVersionIndependentProgId, nullptr, kClassDescription},
        {std::string(kVersionIndependentProgId) + "\\CLSID", nullptr, clsid},
        {ClassKey(), nullptr, kClassDescription},
        {ClassKey() + "\\ProgID", nullptr, kProgId},
        {ClassKey() + "\\VersionIndependentProgID", nullptr, kVersionIndependentProgId},
        {ClassKey() + "\\InprocServer32", nullptr, moduleFile},
        {ClassKey() + "\\InprocServer32", "ThreadingModel", kThreadingModel},
    };
    for (const Entry& entry : entries) {
        LONG error = RegSetText(HKEY_CLASSES_ROOT, entry.key, entry.name, entry.text);
        if (error != ERROR_SUCCESS) {
            return HRESULT_FROM_WIN32(error);
        }
    }
    return S_OK;
}

HRESULT RegisterModuleTypeLib(const std::string& moduleFile) {
    TypeLib library;
    HRESULT hr = LoadTypeLib(moduleFile, &library);
    if (FAILED(hr)) {
        // A module without a readable library falls back to a file of the same name beside it:
        // C:\a\qm.dll leads to C:\a\qm.tlb. The path registered below is the module's in both
        // cases.
        PathParts parts = SplitPath(moduleFile);
        hr = LoadTypeLib(parts.drive + parts.dir + parts.name + ".tlb", &library);
    }
    if (FAILED(hr)) {
        return hr;
    }
    return RegisterTypeLib(library, moduleFile, DirectoryOf(moduleFile));
}

}  // namespace

HRESULT RegisterServer(const std::string& moduleFile) {
    RegistryBatch batch;
    HRESULT hr = RegisterClass(moduleFile);
    if (SUCCEEDED(hr)) {
        hr = RegisterModuleTypeLib(moduleFile);
    }
    if (SUCCEEDED(hr)) {
        RegKey classes;
        RegKey key;
        RegKey description;
        // This key and the class's own are opened, not created, so the step relies on
        // RegisterClass having run. Each call is made only if the one before it succeeded, which
        // leaves the first failure in error.
        LONG error = RegOpenKeyEx(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_WRITE, classes.Put());
        if (error == ERROR_SUCCESS) {
            error = RegOpenKeyEx(classes.Get(), GuidToString(host::kDSAddInClsid).c_str(), 0,
                                 KEY_WRITE, key.Put());
        }
        if (error == ERROR_SUCCESS) {
            error = RegCreateKeyEx(key.Get(), "Description", REG_OPTION_NON_VOLATILE, KEY_WRITE,
                                   description.Put(), nullptr);
        }
        if (error == ERROR_SUCCESS) {
            // The size has to include the terminating NUL for REG_SZ. sizeof does so because
            // kAddInDescription is an array; for a pointer it would give the pointer's size.
            error = RegSetValueEx(description.Get(), nullptr, REG_SZ,
                                  reinterpret_cast<const BYTE*>(kAddInDescription),
                                  sizeof kAddInDescription);
        }
        hr = HRESULT_FROM_WIN32(error);
    }
    // What was written before a failure stays, as it would on the system.
    LONG written = batch.Commit();
    return SUCCEEDED(hr) ? HRESULT_FROM_WIN32(written) : hr;
}

HRESULT UnregisterServer() {
    RegistryBatch batch;
    LONG error = ERROR_SUCCESS;
    // A failure does not end the loop: the remaining trees are still deleted, and the first real
    // error is the one returned.
    for (const std::string& key :
         {std::string(kProgId), std::string(kVersionIndependentProgId), ClassKey()}) {
        LONG result = RegDeleteTree(HKEY_CLASSES_ROOT, key.c_str());
        // A key that is not there is already unregistered.
        if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND && error == ERROR_SUCCESS) {
            error = result;
        }
    }
    LONG written = batch.Commit();
    return HRESULT_FROM_WIN32(error != ERROR_SUCCESS ? error : written);
}

}  // namespace qm::addin
