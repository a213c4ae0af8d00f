// Input: the text of a workspace file (.dsw).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "host/standin/workspace/Workspace.h"
#include "platform/fs/Path.h"

using qm::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(qm::fuzz::Text(data, size));
    for (const auto& project : qm::host::standin::ParseWorkspaceText(text, "/work/ws/")) {
        // Every project file is a full path below the root, named by a line
        // of the text.
        Check(qm::platform::IsAbsolutePath(project.path));
        Check(project.sources.empty());
        Check(project.name.find('\n') == std::string::npos);
    }
    return 0;
}
