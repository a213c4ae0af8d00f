#pragma once

#include <functional>
#include <optional>
#include <string>

#include "addin/AddInCommApi.h"

namespace qm::addin {

inline constexpr char kAddInCommName[] = "Quillmark Add-In";
// The key AddInComm's installer writes below HKEY_LOCAL_MACHINE, with the
// module's folder in its value "Path".
inline constexpr char kAddInCommInstallKey[] = "Software\\AddInComm";

// The functions of the loaded AddInComm module; the two version-text
// functions may be missing.
struct AddInCommFunctions {
    AICRegisterAddInFn registerAddIn = nullptr;
    AICUnregisterAddInFn unregisterAddIn = nullptr;
    AICGetAddInCountFn getAddInCount = nullptr;
    AICGetAddInListFn getAddInList = nullptr;
    AICGetAddInFn getAddIn = nullptr;
    AICGetAddInNameFn getAddInName = nullptr;
    AICGetAddInVersionFn getAddInVersion = nullptr;
    AICSendCommandFn sendCommand = nullptr;
    AICGetDllVersionFn getDllVersion = nullptr;
    AICGetAddInVersionStringFn getAddInVersionString = nullptr;
    AICSetAddInVersionStringFn setAddInVersionString = nullptr;
};

// Finds, loads and resolves AddInComm beside `moduleFile` (the add-in's own
// module) and in the other places of the search; true when usable. A
// module once resolved stays loaded until the process ends.
bool LoadAddInComm(const std::string& moduleFile);
// The functions resolved by the last successful load (all null before).
AddInCommFunctions AddInComm();

// The product version text of a file's version resource; false without one.
bool ReadProductVersion(const std::string& path, std::string& version);
// The registry path of the IDE hosting the process ("MSDEV.EXE", then
// "EVC.EXE", "?" replaced by the first character of its product version).
std::optional<std::string> HostRegistryPath();
// The IDE's add-in folder, from its "Install Dirs" setting.
std::optional<std::string> IdeAddInDirectory();

// What AddInComm calls with another add-in's command string.
int AddInCommCallback(const char* command);
// The message box the callback shows (replaceable for tests).
void SetCallbackMessageBox(
    std::function<void(const std::string& text, const std::string& caption)> box);

// Registration at connection and unregistration at disconnection.
long RegisterWithAddInComm(const std::string& moduleFile);
void UnregisterFromAddInComm();

}  // namespace qm::addin
