// Input: the bytes of a file offered as a module to load.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/dynlib/ElfImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Every read stays inside the image; a read past its end is refused, as
    // a short file is.
    const auto read = [data, size](std::uint64_t offset, std::size_t length, void* out) {
        if (offset > size || length > size - offset) {
            return false;
        }
        if (length > 0) {
            std::memcpy(out, data + offset, length);
        }
        return true;
    };
    const std::string_view entryPoints[] = {"DllGetClassObject", "ProbeAnswer"};
    const qm::platform::ElfKind& kind = qm::platform::ThisProcessElfKind();
    static_cast<void>(
        qm::platform::CheckSharedObjectImage(read, size, kind, entryPoints));  // either is fine
    return 0;
}
