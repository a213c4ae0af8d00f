// quillmark-gui: the stand-in IDE in desktop windows, run by `quillmark gui`.
#include <iostream>
#include <string>
#include <vector>

#include "cli/OutputCheck.h"
#include "gui/GuiCommand.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return qm::cli::CheckedOutput(qm::gui::RunGuiCommand(args, std::cout, std::cerr), std::cout,
                                  std::cerr, "gui");
}
