/*
 * Registers or unregisters the add-in module by calling the module's own entry points, then brings
 * the IDE's add-in list into line. The command line is parsed first, then the module is located,
 * the registry chosen and checked, and the module loaded, so a failure in these steps leaves the
 * registration untouched. The classes to list are found by searching the registry for the module's
 * path. Hence registering searches after the module's call and unregistering before it.
 */
#include "cli/module/ModuleVerb.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "cli/CommandLine.h"
#include "cli/OutputCheck.h"
#include "cli/module/RegistryPrune.h"
#include "cli/settings/RegistryScope.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/TypeLib.h"
#include "platform/dynlib/DynLib.h"
#include "platform/registry/RegistryText.h"

namespace qm::cli {
namespace {

using namespace platform;

constexpr char kIdeAddInsKey[] = "Software\\Microsoft\\DevStudio\\6.0\\AddIns";

constexpr char kUsage[] =
    "usage: quillmark register [--registry FILE]\n"
    "       quillmark unregister [--registry FILE]\n"
    "\n"
    "register runs the add-in module's DllRegisterServer (its class and type\n"
    "library) and switches it on in the IDE's add-in list; unregister runs\n"
    "DllUnregisterServer and removes it from the list and its type library.\n"
    "The module is $QUILLMARK_MODULE, else Quillmark.so beside this program.\n"
    "The registry file is FILE, else $QUILLMARK_REGISTRY, else\n"
    "$XDG_CONFIG_HOME/quillmark/registry.reg (~/.config/quillmark/registry.reg).\n";

// Eight digits, zero-filled: E_FAIL prints as 0x80004005. With the prefix and the final zero that
// takes 11 of the 16 bytes.
std::string Hex(HRESULT hr) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
    return text;
}

// The ProgIDs of the classes registered with `module` as their server.
std::vector<std::string> ClassesOf(const std::string& module) {
    std::vector<std::string> progIds;
    RegKey classes;
    // No CLSID key means nothing is registered, so the list is empty rather than an error.
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, classes.Put()) != ERROR_SUCCESS) {
        return progIds;
    }
    for (DWORD index = 0;; ++index) {
        char name[256];
        DWORD size = sizeof name;
        // Any result but success ends the walk, the end of the list included. Nothing is deleted
        // during it, so the index stays in step with the keys.
        if (RegEnumKeyEx(classes.Get(), index, name, &size) != ERROR_SUCCESS) {
            break;
        }
        std::string key = "CLSID\\" + std::string(name, size);
        auto server = RegGetText(HKEY_CLASSES_ROOT, key + "\\InprocServer32", nullptr);
        auto progId = RegGetText(HKEY_CLASSES_ROOT, key + "\\ProgID", nullptr);
        // The path is compared as text, so `module` has to be spelled exactly as the server entry
        // has it. A class without a ProgID is skipped, because the IDE's list is keyed by ProgID.
        if (server == module && progId && !progId->empty()) {
            progIds.push_back(*progId);
        }
    }
    return progIds;
}

}  // namespace

std::string FindAddInModule(const std::string& program) {
    // The variable is returned as given, without a check that the file exists; an empty one counts
    // as unset.
    if (const char* module = std::getenv("QUILLMARK_MODULE");
        module != nullptr && *module != '\0') {
        return module;
    }
    // A name without a slash was found on PATH: read from the current
    // folder it would load whatever module lies there. The kernel knows
    // where the running program is.
    std::error_code ec;
    std::filesystem::path self;
    // A program path with a slash is resolved through symbolic links, so a link in another folder
    // still leads to the folder of the real program.
    if (program.find('/') != std::string::npos) {
        self = std::filesystem::canonical(program, ec);
    }
    // This also catches a path that could not be resolved, not just a bare name.
    if (self.empty() || ec) {
        self = std::filesystem::canonical("/proc/self/exe", ec);
    }
    return (self.parent_path() / "Quillmark.so").string();
}

namespace {

// The registry file of --registry, empty when none is given; the only
// option besides --help.
StatusOr<std::string> ParseRegistry(CommandLine& line) {
    // The result has three cases: a failed status for a malformed option, an empty optional when
    // the option is absent, and the text when it is given.
    StatusOr<std::optional<std::string>> registry = line.Value("--registry");
    if (!registry) {
        return registry.status();
    }
    StatusOr<std::vector<std::string>> rest = line.Positional();
    if (!rest) {
        return rest.status();
    }
    if (!rest->empty()) {
        return Status::Error("unexpected argument " + rest->front());
    }
    // An explicit empty value is refused, since the empty string returned below already means that
    // no file was given.
    if (*registry && (*registry)->empty()) {
        return Status::Error("--registry needs a file");
    }
    return registry->value_or("");
}

int RunModuleVerbWithoutOutputCheck(const std::string& verb, const std::vector<std::string>& args,
                                    const std::string& program, std::ostream& out,
                                    std::ostream& err) {
    const std::string name = "quillmark " + verb + ": ";
    CommandLine line(args);
    if (line.Flag("--help") || line.Flag("-h")) {
        out << kUsage;
        return 0;
    }
    StatusOr<std::string> registry = ParseRegistry(line);
    if (!registry) {
        err << name << registry.status().Message() << "\n" << kUsage;
        return 2;
    }

    std::error_code ec;
    std::string given = FindAddInModule(program);
    // The resolved path is used from here on, both for loading and for finding the module's
    // classes. The error message keeps the path as it was given.
    std::filesystem::path module = std::filesystem::canonical(given, ec);
    if (ec || !std::filesystem::is_regular_file(module, ec)) {
        err << name << "no add-in module at " << given << "\n";
        return 1;
    }
    // Declared before the first registry access and kept to the end of the function, so the check,
    // the module's own call and the clean-up all run within it.
    RegistryScope scope(*registry);
    if (RegistryCheck() != ERROR_SUCCESS) {
        err << name << RegistryLastError() << "\n";
        return 1;
    }
    StatusOr<Library> loaded = LoadModule(module.string(), kSelfRegisteringServerExports);
    if (!loaded) {
        err << name << module.string() << " cannot be loaded: " << loaded.status().Message()
            << "\n";
        return 1;
    }
    // The library stays in this local until the function returns, past the last use of the pointer
    // taken from it.
    Library library = std::move(loaded).value();
    const char* entryPoint = verb == "register" ? "DllRegisterServer" : "DllUnregisterServer";
    auto function = library.Function<HRESULT (*)()>(entryPoint);
    // DllGetClassObject is never called here; its presence is only a test that the file is a COM
    // server.
    if (function == nullptr || library.Function<void*>("DllGetClassObject") == nullptr) {
        err << name << module.string() << " is not an add-in module (no " << entryPoint << ")\n";
        return 1;
    }

    std::vector<std::string> progIds;
    // The ProgIDs must be read while the class entries are still there; after the module's call
    // the search could no longer find them.
    if (verb == "unregister") {
        progIds = ClassesOf(module.string());
    }
    HRESULT hr = function();
    if (FAILED(hr)) {
        err << name << entryPoint << " failed with " << Hex(hr) << "\n";
        return 1;
    }
    if (verb == "register") {
        // Only now are the new classes in the registry. A failure part way returns 1 and leaves
        // the earlier entries in the list.
        for (const auto& progId : ClassesOf(module.string())) {
            LONG result = RegSetText(HKEY_CURRENT_USER, std::string(kIdeAddInsKey) + "\\" + progId,
                                     nullptr, "1");
            if (result != ERROR_SUCCESS) {
                err << name << "cannot add " << progId
                    << " to the IDE's add-ins: " << RegistryLastError() << "\n";
                return 1;
            }
            out << "registered " << progId << " (" << module.string() << ")\n";
        }
        return 0;
    }
    for (const auto& progId : progIds) {
        LONG result =
            RegDeleteTree(HKEY_CURRENT_USER, (std::string(kIdeAddInsKey) + "\\" + progId).c_str());
        // An add-in that is already missing from the IDE's list is as good as removed, so
        // unregistering goes on.
        if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND) {
            err << name << "cannot remove " << progId
                << " from the IDE's add-ins: " << RegistryLastError() << "\n";
            return 1;
        }
        out << "unregistered " << progId << "\n";
    }
    // The type library stays after DllUnregisterServer; the module goes, so it goes too.
    TypeLib typeLib;
    // A module whose type library cannot be loaded has none to remove, and that is not treated as
    // a failure.
    if (SUCCEEDED(LoadTypeLib(module.string(), &typeLib))) {
        hr = UnRegisterTypeLib(typeLib);
        if (FAILED(hr)) {
            err << name << "cannot remove the type library: " << Hex(hr) << "\n";
            return 1;
        }
    }
    // Pruning comes last, because the keys can be empty only after the classes, list entries and
    // type library are gone. The first failure skips the second call.
    if (PruneEmptyKeys(HKEY_CLASSES_ROOT, {"CLSID", "TypeLib", "Interface"}) != ERROR_SUCCESS ||
        PruneEmptyKeys(HKEY_CURRENT_USER, {kIdeAddInsKey}) != ERROR_SUCCESS) {
        err << name << RegistryLastError() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int RunModuleVerb(const std::string& verb, const std::vector<std::string>& args,
                  const std::string& program, std::ostream& out, std::ostream& err) {
    // The inner call finishes before CheckedOutput starts, so all of the verb's output has been
    // written by then and its exit code is known.
    return CheckedOutput(RunModuleVerbWithoutOutputCheck(verb, args, program, out, err), out, err,
                         verb);
}

}  // namespace qm::cli
