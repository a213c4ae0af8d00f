/*
 * Writes a list of projects as a Visual C++ workspace: codeblocks.dsw gets one Project line for
 * each, and a project without a .dsp gets a small one of SOURCE= lines beside it. ImportedFrom
 * looks for an existing .dsp, which spares WriteNativeWorkspace that step.
 */
#include "cbhost/NativeWorkspace.h"

#include <cstdio>
#include <fstream>

#include "platform/text/Ascii.h"

namespace qm::cbhost {

namespace fs = std::filesystem;

namespace {

// Empty text is refused as well, so a project without a name is skipped.
bool FitsALine(const std::string& text) {
    return !text.empty() && text.find_first_of("\"\r\n") == std::string::npos;
}

}  // namespace

// For /src/Game.CBP this looks for /src/Game.dsp: the extension's case does not matter in the
// first, but the second is sought in lower case.
std::string ImportedFrom(const std::string& cbp) {
    fs::path dsp(cbp);
    dsp.replace_extension(".dsp");
    std::error_code ec;
    if (qm::platform::AsciiLower(fs::path(cbp).extension().string()) == ".cbp" &&
        fs::is_regular_file(dsp, ec)) {
        return dsp.string();
    }
    return {};
}

StatusOr<std::string> WriteNativeWorkspace(const std::vector<NativeProject>& projects,
                                           const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        return Status::Error("cannot make " + folder.string() + ": " + ec.message());
    }
    const fs::path dsw = folder / "codeblocks.dsw";
    std::ofstream workspace(dsw, std::ios::binary | std::ios::trunc);
    workspace << "Microsoft Developer Studio Workspace File, Format Version 6.00\r\n\r\n";
    std::size_t written = 0;
    for (const NativeProject& project : projects) {
        std::string path = project.dsp;
        // An empty .dsp path passes, as it asks for a file to be written below.
        if (!FitsALine(project.name) || (!path.empty() && !FitsALine(path))) {
            continue;
        }
        if (path.empty()) {
            char name[32];
            // Numbered by the projects written so far, so names do not clash: after two written
            // and one skipped, the next is p0002.dsp.
            std::snprintf(name, sizeof name, "p%04zu.dsp", written);
            std::ofstream dsp(folder / name, std::ios::binary | std::ios::trunc);
            dsp << "# Microsoft Developer Studio Project File - Name=\"" << project.name
                << "\"\r\n";
            for (const std::string& source : project.sources) {
                if (FitsALine(source)) {
                    dsp << "SOURCE=" << source << "\r\n";
                }
            }
            // A write error may show only once the buffer is emptied, so flush comes before the
            // test.
            dsp.flush();
            if (!dsp) {
                return Status::Error("cannot write " + (folder / name).string());
            }
            path = name;
        }
        workspace << "Project: \"" << project.name << "\"=" << path << " - Package Owner=<4>\r\n";
        ++written;
    }
    workspace.flush();
    if (!workspace) {
        return Status::Error("cannot write " + dsw.string());
    }
    return dsw.string();
}

}  // namespace qm::cbhost
