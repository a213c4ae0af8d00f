#pragma once

#include <ostream>
#include <string_view>

namespace qm::cli {

// A verb's exit code once its output is flushed: what could not be written
// (a full disk, a closed pipe) is a failure, never a quiet success.
inline int CheckedOutput(int code, std::ostream& out, std::ostream& err, std::string_view verb) {
    out.flush();
    if (out || code != 0) {
        return code;
    }
    err << "quillmark " << verb << ": cannot write to standard output\n";
    return 1;
}

}  // namespace qm::cli
