#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Dispatch.h"
#include "platform/com/Guid.h"
#include "platform/status/Status.h"

namespace qm::platform {

// A type library in our own small text form:
//   library NAME {LIBID} MAJOR.MINOR LCID "help text"
//   importlib "file"
//   interface NAME {IID} BASE [dual] [oleautomation]
//     method DISPID NAME "help text"
//   coclass NAME {CLSID} [hidden] INTERFACE...
// One item per line; "#" starts a comment line. The first interface a
// coclass names is its default.
struct TypeLibMethod {
    DISPID id = 0;
    std::string name;
    std::string help;
};

struct TypeLibInterface {
    std::string name;
    IID iid;
    std::string base;
    bool dual = false;
    bool automation = false;
    std::vector<TypeLibMethod> methods;

    // The method of that name, ignoring ASCII case (as automation names are).
    const TypeLibMethod* FindMethod(std::u16string_view name) const;
};

struct TypeLibClass {
    std::string name;
    CLSID clsid;
    bool hidden = false;
    std::vector<std::string> interfaces;
};

struct TypeLib {
    std::string name;
    GUID libid;
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint32_t lcid = 0;
    std::string help;
    std::vector<std::string> imports;
    std::vector<TypeLibInterface> interfaces;
    std::vector<TypeLibClass> classes;

    const TypeLibInterface* FindInterface(std::string_view name) const;
    const TypeLibClass* FindClass(std::string_view name) const;
};

// The ELF section a module carries its type library in.
inline constexpr char kTypeLibSection[] = ".qm_typelib";

// Reads the text form; a failure's reason reads "line N: reason".
StatusOr<TypeLib> ParseTypeLib(std::string_view text);

// From a module file's type library section, or else from a file that is
// the text form itself (a ".tlb" beside the module). TYPE_E_CANTLOADLIBRARY
// when neither holds one.
HRESULT LoadTypeLib(const std::string& path, TypeLib* library);

// Registers the library under HKEY_CLASSES_ROOT\TypeLib (its file and help
// folder) and its dual and automation interfaces under Interface.
HRESULT RegisterTypeLib(const TypeLib& library, const std::string& path,
                        const std::string& helpDir);
// Removes what RegisterTypeLib wrote for this version of the library.
HRESULT UnRegisterTypeLib(const TypeLib& library);

}  // namespace qm::platform
