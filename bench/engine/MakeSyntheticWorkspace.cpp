// Writes the generated workspace of the engine benchmark to a folder, for
// end-to-end runs of `quillmark view` against ripgrep
// (bench/scripts/compare-ripgrep.sh): DIR/all.dsw, DIR/projects, DIR/src.
#include <cstdlib>
#include <iostream>

#include "SyntheticWorkspace.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: qm_make_synthetic_workspace DIR FILES [PROJECTS]\n";
        return 2;
    }
    const std::size_t files = std::strtoul(argv[2], nullptr, 10);
    const std::size_t projects = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 16;
    qm::bench::SyntheticWorkspace workspace(files, projects == 0 ? 1 : projects, argv[1]);
    std::cout << (workspace.root / "all.dsw").string() << ": " << workspace.files.size()
              << " files, " << workspace.bytes / 1e6 << " MB\n";
    return 0;
}
