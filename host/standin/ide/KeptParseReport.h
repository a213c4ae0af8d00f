#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qm::host::standin {

// An add-in's report of a parse that has ended (IParseReport), as the IDE
// keeps it: its own copy of the counts and of each unreadable file.
struct KeptParseReport {
    struct Unreadable {
        std::string path;
        std::string reason;
    };
    bool complete = true;  // false: stopped early, nothing else told
    std::size_t scanned = 0;
    std::vector<Unreadable> unreadable;
};

}  // namespace qm::host::standin
