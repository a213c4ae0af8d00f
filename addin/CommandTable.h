#pragma once

#include <string>
#include <vector>

namespace qm::addin {

// One command the add-in adds to the IDE; `name` is also the ICommands
// method the IDE invokes for it.
struct CommandInfo {
    std::string name;
    std::string buttonText;
    std::string statusText;
    std::string tooltip;
    int bitmapIndex = 0;

    // The four texts joined by line feeds, as AddCommand takes them.
    std::string CommandText() const;
};

// The six commands in toolbar order; built once, when the module is loaded.
const std::vector<CommandInfo>& CommandTable();

}  // namespace qm::addin
