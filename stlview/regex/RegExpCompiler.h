#pragma once

#include <string>
#include <string_view>

#include "stlview/regex/RegExpProgram.h"

namespace qm::stlview {

// What the compiler hands to the matcher: the program (empty on failure) and
// the three search hints, which only speed the search up.
struct RegExpCompiled {
    RegExpProgram program;
    int error = 0;
    int groups = 0;
    unsigned char startChar = 0;
    bool anchored = false;
    std::string mustString;
};

// Rewrites `pattern` so that every letter outside brackets matches both
// cases: "a" becomes "[Aa]". Letters inside brackets keep their case.
std::string FoldRegExpCase(std::string_view pattern);

// Compiles a NUL-terminated pattern; a null pattern is an error.
RegExpCompiled CompileRegExp(const char* pattern);

}  // namespace qm::stlview
