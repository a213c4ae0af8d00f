#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/status/Status.h"

namespace qm::cbhost {

// One project Code::Blocks has open, as the engine is to read it: a
// project imported from a .dsp is read from that .dsp (it names the files
// as the workspace's author wrote them); a native .cbp from the sources
// Code::Blocks lists for it.
struct NativeProject {
    std::string name;
    std::string dsp;                   // the .dsp beside the .cbp, if there is one
    std::vector<std::string> sources;  // full paths, when there is no .dsp
};

// Writes Code::Blocks' open projects as a workspace the engine reads, in
// `folder` (a folder of the plugin's own, never beside the user's
// sources): a .dsw and a .dsp of SOURCE= lines for each project without
// one; the .dsw's path. Project names and paths that a workspace file
// cannot hold (a quote or a line break in them) are left out.
StatusOr<std::string> WriteNativeWorkspace(const std::vector<NativeProject>& projects,
                                           const std::filesystem::path& folder);

// The .dsp a project file stands for: `cbp`'s own name with .dsp beside
// it, when that file exists; else empty.
std::string ImportedFrom(const std::string& cbp);

}  // namespace qm::cbhost
