/*
 * Builds one resource module from the table in EmbeddedFiles.inc on the first call to Module and
 * hands that same instance to the platform in Install.
 */
#include "res/embed/Resources.h"

#include <cstddef>
#include <string_view>

namespace qm::res {

namespace {
struct EmbeddedFile {
    const char* name;
    const unsigned char* bytes;
    std::size_t size;
};

#include "EmbeddedFiles.inc"
}  // namespace

std::shared_ptr<const platform::ResourceModule> Module() {
    static const auto module = [] {
        auto files = std::make_shared<platform::ResourceModule>();
        for (const auto& file : kEmbeddedFiles) {
            // The size goes along because embedded bytes may contain zeros.
            files->AddFile(file.name,
                           std::string_view(reinterpret_cast<const char*>(file.bytes), file.size));
        }
        return files;
    }();
    return module;
}

void Install() {
    platform::SetResourceModule(Module());
}

}  // namespace qm::res
