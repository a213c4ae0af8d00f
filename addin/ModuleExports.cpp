// The module's entry points: the four COM server functions and the
// AddInComm family, which forward to the AddInComm module when it is
// loaded and answer 0 otherwise. Nothing else leaves the module
// (Quillmark.map).
#include "addin/AddInComm.h"
#include "addin/ClassObject.h"
#include "addin/ModuleState.h"
#include "addin/Registration.h"

using qm::platform::HRESULT;

// C linkage keeps each name unmangled, so a host can look it up by its plain spelling, and default
// visibility exports it even when the build hides symbols.
#define QM_EXPORT extern "C" __attribute__((visibility("default")))

QM_EXPORT HRESULT DllGetClassObject(qm::platform::REFCLSID clsid, qm::platform::REFIID iid,
                                    void** object) {
    return qm::addin::GetClassObject(clsid, iid, object);
}

QM_EXPORT HRESULT DllCanUnloadNow() {
    return qm::addin::CanUnloadNow();
}

// The path written to the registry is that of the module running this code, so the class entry
// points back at the very file that was asked to register.
QM_EXPORT HRESULT DllRegisterServer() {
    return qm::addin::RegisterServer(qm::addin::ModuleFile());
}

QM_EXPORT HRESULT DllUnregisterServer() {
    return qm::addin::UnregisterServer();
}

namespace {
// Calls the function, or answers 0 when its pointer is null. The return type comes from the call
// itself, so that 0 becomes a long or an int as the export needs. With getAddInCount null, for
// example, AICGetAddInCount returns 0.
template <typename F, typename... Args>
auto Forward(F function, Args... args) -> decltype(function(args...)) {
    return function != nullptr ? function(args...) : 0;
}
}  // namespace

QM_EXPORT long AICRegisterAddIn(const char* name, int major, int minor, int revision,
                                AICCommandCallback callback) {
    return Forward(qm::addin::AddInComm().registerAddIn, name, major, minor, revision, callback);
}
QM_EXPORT int AICUnregisterAddIn(long handle) {
    return Forward(qm::addin::AddInComm().unregisterAddIn, handle);
}
QM_EXPORT int AICGetAddInCount() {
    return Forward(qm::addin::AddInComm().getAddInCount);
}
// Without a function to forward to, the result is 0 and the array keeps whatever the caller had in
// it; the same holds for the other exports that fill a buffer.
QM_EXPORT int AICGetAddInList(long* handles, int capacity) {
    return Forward(qm::addin::AddInComm().getAddInList, handles, capacity);
}
QM_EXPORT long AICGetAddIn(const char* name) {
    return Forward(qm::addin::AddInComm().getAddIn, name);
}
QM_EXPORT int AICGetAddInName(long handle, char* name, int size) {
    return Forward(qm::addin::AddInComm().getAddInName, handle, name, size);
}
// The three numbers are written only by the forwarded function, so a caller should look at the
// result before reading them.
QM_EXPORT int AICGetAddInVersion(long handle, int* major, int* minor, int* revision) {
    return Forward(qm::addin::AddInComm().getAddInVersion, handle, major, minor, revision);
}
QM_EXPORT int AICSendCommand(long handle, const char* command) {
    return Forward(qm::addin::AddInComm().sendCommand, handle, command);
}
QM_EXPORT int AICGetDllVersion() {
    return Forward(qm::addin::AddInComm().getDllVersion);
}
QM_EXPORT int AICGetAddInVersionString(long handle, char* text, int size) {
    return Forward(qm::addin::AddInComm().getAddInVersionString, handle, text, size);
}
QM_EXPORT int AICSetAddInVersionString(long handle, const char* text) {
    return Forward(qm::addin::AddInComm().setAddInVersionString, handle, text);
}
