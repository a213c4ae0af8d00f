/*
 * Binds to the shared AddInComm module at run time and registers this add-in with it. Registration
 * first loads the module: a search through several folders, then a lookup of its exports into a
 * local table, which is published under gMutex once the required ones are found. Callers then work
 * on a copy of that table from AddInComm(). The version of the hosting IDE, read from its
 * executable, completes the registry path that leads to one of the searched folders. Commands sent
 * to this add-in arrive in AddInCommCallback, which shows a message box and answers with a number.
 */
#include "addin/AddInComm.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/dynlib/DynLib.h"
#include "platform/dynlib/VersionInfo.h"
#include "platform/fs/Path.h"
#include "platform/registry/RegistryText.h"
#include "platform/win/MessageBox.h"
#include "qm/Version.h"

namespace qm::addin {

using namespace platform;

namespace {

// An IDE to look for in the process, with the registry path of its settings. The path must contain
// a "?", because HostRegistryPath hands the found position straight to replace, which throws when
// there is none.
struct Host {
    const char* executable;
    const char* registryPath;
};
// The order counts: HostRegistryPath takes the first entry whose module is loaded in the process.
constexpr Host kHosts[] = {
    {"MSDEV.EXE", "Software\\Microsoft\\DevStudio\\?.0"},
    {"EVC.EXE", "Software\\Microsoft\\CEStudio\\?.0\\evc"},
};

// Guards gFunctions, which is written and copied as a whole, so that a reader cannot get a mixture
// of two loads.
std::mutex gMutex;
AddInCommFunctions gFunctions;

std::mutex gBoxMutex;
std::function<void(const std::string&, const std::string&)> gBox;

// An empty folder leaves the bare file name, and a folder that ends in a separator gets no second
// one. "C:\x" and "AIC.mod" give "C:\x/AIC.mod".
std::string Join(const std::string& dir, const std::string& file) {
    if (dir.empty() || IsPathSeparator(dir.back())) {
        return dir + file;
    }
    return dir + "/" + file;
}

// The IDE's add-in folder, looked up when first needed and then kept for
// the second name: the lookup reads the IDE's version from its file.
class IdeFolder {
public:
    // known_ is separate from folder_ because finding no folder is also an answer to keep; testing
    // folder_ alone would repeat the lookup for the second name.
    const std::optional<std::string>& Get() {
        if (!known_) {
            folder_ = IdeAddInDirectory();
            known_ = true;
        }
        return folder_;
    }

private:
    bool known_ = false;
    std::optional<std::string> folder_;
};

// Tries the bare name first, which leaves the place to the system's own search, then the add-in's
// folder, the IDE's add-in folder and, if installerPath is set, the folder from the installer's
// registry value. The first load that succeeds ends the search, and its reference passes to the
// caller. Null means that no place had a loadable module.
HMODULE TryLoad(const std::string& file, const std::string& moduleFile, bool installerPath,
                IdeFolder& ideFolder) {
    if (HMODULE module = LoadLibrary(file)) {
        return module;
    }
    std::string ownDir = DirectoryOf(moduleFile);
    if (!ownDir.empty()) {
        if (HMODULE module = LoadLibrary(Join(ownDir, file))) {
            return module;
        }
    }
    if (const std::optional<std::string>& ideDir = ideFolder.Get()) {
        if (HMODULE module = LoadLibrary(Join(*ideDir, file))) {
            return module;
        }
    }
    if (installerPath) {
        auto dir = RegGetText(HKEY_LOCAL_MACHINE, kAddInCommInstallKey, "Path");
        if (dir && !dir->empty()) {
            if (HMODULE module = LoadLibrary(Join(*dir, file))) {
                return module;
            }
        }
    }
    return nullptr;
}

// Stores null when the export is missing, so an optional function can be resolved with the result
// ignored. F comes from the table's field, whose type must therefore match the export's real
// signature.
template <typename F>
bool Resolve(HMODULE module, const char* name, F& function) {
    function = reinterpret_cast<F>(GetProcAddress(module, name));
    return function != nullptr;
}

}  // namespace

// True says only that the file has a version block. The text stays empty when the block lists no
// translation or has no ProductVersion for the first one, so callers must test the text too.
bool ReadProductVersion(const std::string& path, std::string& version) {
    version.clear();
    auto block = GetFileVersionInfo(path);
    if (!block) {
        return false;
    }
    auto pairs = VerQueryTranslations(*block);
    if (!pairs.empty()) {
        char subBlock[64];
        // The string table is named after the first translation's language and code page, four hex
        // digits each: 0x0409 and 0x04b0 give \StringFileInfo\040904b0\ProductVersion.
        std::snprintf(subBlock, sizeof subBlock, "\\StringFileInfo\\%04x%04x\\ProductVersion",
                      pairs[0].first, pairs[0].second);
        if (auto text = VerQueryString(*block, subBlock)) {
            version = *text;
        }
    }
    return true;
}

std::optional<std::string> HostRegistryPath() {
    for (const Host& host : kHosts) {
        HMODULE module = GetModuleHandle(host.executable);
        if (module == nullptr) {
            continue;
        }
        std::string version;
        ReadProductVersion(GetModuleFileName(module), version);
        std::string path = host.registryPath;
        // A product version of "6.0" turns "DevStudio\?.0" into "DevStudio\6.0". Without a version
        // text the "?" stays in the returned path.
        if (!version.empty()) {
            path.replace(path.find('?'), 1, 1, version[0]);
        }
        return path;
    }
    return std::nullopt;
}

std::optional<std::string> IdeAddInDirectory() {
    auto host = HostRegistryPath();
    if (!host) {
        return std::nullopt;
    }
    auto dirs = RegGetText(HKEY_CURRENT_USER, *host + "\\Directories", "Install Dirs");
    if (!dirs) {
        return std::nullopt;
    }
    // "C:\VC\Bin" becomes "C:\VC\AddIns\". The separator found here is used again at the end, so
    // Join adds none of its own.
    auto last = dirs->find_last_of("\\/");
    if (last == std::string::npos) {
        return std::nullopt;
    }
    // The install folder's last part (the IDE's bin folder) gives way to AddIns.
    return dirs->substr(0, last + 1) + "AddIns" + (*dirs)[last];
}

bool LoadAddInComm(const std::string& moduleFile) {
    IdeFolder ideFolder;
    // AIC.mod is tried in all its places before AIC.dll is tried at all, and the installer's
    // folder counts for the first name only.
    HMODULE module = TryLoad("AIC.mod", moduleFile, true, ideFolder);
    if (module == nullptr) {
        module = TryLoad("AIC.dll", moduleFile, false, ideFolder);
    }
    if (module == nullptr) {
        return false;
    }
    // Filled locally, so that a module lacking one of the nine required functions is freed again
    // without disturbing a table published earlier.
    AddInCommFunctions functions;
    if (!Resolve(module, "AICRegisterAddIn", functions.registerAddIn) ||
        !Resolve(module, "AICUnregisterAddIn", functions.unregisterAddIn) ||
        !Resolve(module, "AICGetAddInCount", functions.getAddInCount) ||
        !Resolve(module, "AICGetAddInList", functions.getAddInList) ||
        !Resolve(module, "AICGetAddIn", functions.getAddIn) ||
        !Resolve(module, "AICGetAddInName", functions.getAddInName) ||
        !Resolve(module, "AICGetAddInVersion", functions.getAddInVersion) ||
        !Resolve(module, "AICSendCommand", functions.sendCommand) ||
        !Resolve(module, "AICGetDllVersion", functions.getDllVersion)) {
        FreeLibrary(module);
        return false;
    }
    Resolve(module, "AICGetAddInVersionString", functions.getAddInVersionString);
    Resolve(module, "AICSetAddInVersionString", functions.setAddInVersionString);
    std::lock_guard lock(gMutex);
    gFunctions = functions;
    return true;
}

AddInCommFunctions AddInComm() {
    std::lock_guard lock(gMutex);
    return gFunctions;
}

void SetCallbackMessageBox(std::function<void(const std::string&, const std::string&)> box) {
    std::lock_guard lock(gBoxMutex);
    gBox = std::move(box);
}

int AddInCommCallback(const char* command) {
    std::string text = command != nullptr ? command : "";
    // These commands are answered with -1 and no message box. A null command has become empty text
    // by now, so it does get the box and returns 0.
    if (text.starts_with("WTSDK_")) {
        return -1;
    }
    std::string message =
        "The callback found in this add-in is for demonstrative\npurposes only.\n\nYou passed "
        "the following command string to the add-in:\n" +
        text + "\n\nIf the string is a number, that will be the return value.";
    // Copied under the lock but called outside it: the box may stay open for long, and one that
    // called SetCallbackMessageBox would lock the same mutex twice.
    std::function<void(const std::string&, const std::string&)> box;
    {
        std::lock_guard lock(gBoxMutex);
        box = gBox;
    }
    if (box) {
        box(message, "Quillmark CallBack");
    } else {
        MessageBox(HWND(), message, "Quillmark CallBack", MB_OK | MB_ICONINFORMATION);
    }
    // The leading decimal number, 0 without one, held to the int range.
    long number = std::strtol(text.c_str(), nullptr, 10);
    // "12 apples" gives 12. "5000000000" gives 2147483647 whatever the width of long, as strtol
    // stops at its own limit and the clamp does the rest.
    return static_cast<int>(std::clamp<long>(number, INT_MIN, INT_MAX));
}

long RegisterWithAddInComm(const std::string& moduleFile) {
    // The result is ignored because the table decides: after a failed load the functions of an
    // earlier successful one are still used, and without one registerAddIn is null.
    LoadAddInComm(moduleFile);
    AddInCommFunctions functions = AddInComm();
    if (functions.registerAddIn == nullptr) {
        return 0;
    }
    long handle = functions.registerAddIn(kAddInCommName, version::kMajor, version::kMinor,
                                          version::kPatch, &AddInCommCallback);
    // Handle 0 means that registration failed, which leaves nothing to attach the text to. Version
    // 1.2.3 would read "1.2.3 Debug Build".
    if (handle != 0 && functions.setAddInVersionString != nullptr) {
        char text[64];
        std::snprintf(text, sizeof text, "%d.%d.%d %s Build", version::kMajor, version::kMinor,
                      version::kPatch, "Debug");
        functions.setAddInVersionString(handle, text);
    }
    return handle;
}

// The handle from registration is not needed here, since it is asked for again by name; both calls
// must therefore use kAddInCommName. Before any successful load this does nothing.
void UnregisterFromAddInComm() {
    AddInCommFunctions functions = AddInComm();
    if (functions.getAddIn != nullptr && functions.unregisterAddIn != nullptr) {
        functions.unregisterAddIn(functions.getAddIn(kAddInCommName));
    }
}

}  // namespace qm::addin
