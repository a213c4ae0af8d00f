#pragma once

#include <fstream>
#include <string>

namespace qm::test {

// Whether this process maps a file whose name contains `name`
// ("libcurl.so"): a library loaded only on first use shows here.
inline bool MapsFile(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace qm::test
