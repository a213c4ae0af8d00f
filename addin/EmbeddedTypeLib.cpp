#include "addin/EmbeddedTypeLib.h"

#include <cstdlib>

namespace qm::addin {

const platform::TypeLib& ModuleTypeLib() {
    static const platform::TypeLib library = [] {
        auto parsed =
            platform::ParseTypeLib(std::string_view(res::kTypeLibText, res::kTypeLibTextSize));
        if (!parsed) {
            std::abort();  // a module built with a broken type library must not run
        }
        return *parsed;
    }();
    return library;
}

}  // namespace qm::addin
