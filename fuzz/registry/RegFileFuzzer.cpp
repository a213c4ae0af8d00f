// Input: the text of a registry file, as a person may have edited it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/registry/RegFileFormat.h"
#include "platform/registry/RegTree.h"

using qm::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = qm::fuzz::Text(data, size);
    qm::platform::RegTree tree;
    qm::platform::RegParseError error;
    if (!qm::platform::ParseRegFile(input, tree, error)) {
        // A refused file names the line it stopped at.
        Check(error.line >= 1 && !error.message.empty());
        return 0;
    }
    // What was read is written so that it reads back the same, byte for byte.
    const std::string written = qm::platform::FormatRegFile(tree);
    qm::platform::RegTree again;
    qm::platform::RegParseError againError;
    Check(qm::platform::ParseRegFile(written, again, againError));
    Check(qm::platform::FormatRegFile(again) == written);
    return 0;
}
