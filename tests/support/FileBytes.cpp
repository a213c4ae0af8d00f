/*
 * Reads and writes whole files through binary streams, so no line ending is translated.
 */
#include "support/FileBytes.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qm::test {

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    // A bare name such as "a.txt" has no parent path, hence no folder to create.
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path());
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also sets the stream's fail state, so this covers it too.
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

}  // namespace qm::test
