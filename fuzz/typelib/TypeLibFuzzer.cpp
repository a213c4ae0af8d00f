// Input: a type library in its text form (a ".tlb" beside a module), also
// read as a version block.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "platform/com/TypeLib.h"
#include "platform/dynlib/VersionInfo.h"

using qm::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(qm::fuzz::Text(data, size));
    auto library = qm::platform::ParseTypeLib(input);
    Check(library.ok() == library.status().Message().empty());
    if (library) {
        // A method with an ASCII name is found by it again, and names are
        // unique, so it is that method.
        for (const auto& item : library->interfaces) {
            for (const auto& method : item.methods) {
                bool ascii = true;
                for (unsigned char c : method.name) {
                    ascii = ascii && c < 0x80;
                }
                if (!ascii) {
                    continue;
                }
                std::u16string name(method.name.begin(), method.name.end());
                const auto* found = item.FindMethod(name);
                Check(found != nullptr && found->id == method.id);
            }
        }
    }
    for (const auto& [language, codePage] : qm::platform::VerQueryTranslations(input)) {
        char subBlock[64];
        std::snprintf(subBlock, sizeof subBlock, "\\StringFileInfo\\%04x%04x\\ProductVersion",
                      language, codePage);
        qm::platform::VerQueryString(input, subBlock);
    }
    return 0;
}
