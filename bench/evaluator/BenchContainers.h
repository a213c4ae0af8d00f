#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FixtureValues.h"
#include "host/standin/debugger/GdbMiDebugger.h"

// The containers both container benchmarks walk: one of the fixture of
// every kind at 10,000 and 100,000 elements (characters for the strings),
// and the standard library's container of the same size and values whose
// print by gdb (with the libstdc++ pretty-printers) a walk is set against.
namespace bench {

struct Container {
    const char* label;
    int kind;  // the viewer's type list index
    const char* name;
    const char* stdName;
    int count;

    bool IsText() const { return kind == 0 || kind >= 7; }
};

inline constexpr Container kContainers[] = {
    {"list", 6, "bigList", "stdList", fixture::kBigCount},
    {"list", 6, "hugeList", "stdHugeList", fixture::kHugeCount},
    {"map", 2, "bigMap", "stdMap", fixture::kBigCount},
    {"map", 2, "hugeMap", "stdHugeMap", fixture::kHugeCount},
    {"set", 4, "bigSet", "stdSet", fixture::kBigCount},
    {"set", 4, "hugeSet", "stdHugeSet", fixture::kHugeCount},
    {"vector", 1, "bigVector", "stdVector", fixture::kBigCount},
    {"vector", 1, "hugeVector", "stdHugeVector", fixture::kHugeCount},
    {"string", 0, "bigString", "stdString", fixture::kBigCount},
    {"string", 0, "hugeString", "stdHugeString", fixture::kHugeCount},
    {"wide", 8, "bigBstr", "stdWide", fixture::kBigCount},
    {"wide", 8, "hugeBstr", "stdHugeWide", fixture::kHugeCount},
};

// gdb's own print of `c`'s standard container, all elements, through the
// same MI session; the viewer's 100-element limit is put back. Exits when
// the print is not whole.
inline double GdbPrintSeconds(qm::host::standin::GdbMiDebugger& gdb, const Container& c) {
    gdb.Command("-gdb-set print elements unlimited");
    std::string output;
    auto start = std::chrono::steady_clock::now();
    bool ok = gdb.Console(std::string("print ") + c.stdName, &output);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gdb.Command("-gdb-set print elements 100");
    if (!ok || output.size() < static_cast<std::size_t>(c.count)) {
        std::fprintf(stderr, "gdb's print of %s is incomplete\n", c.stdName);
        std::exit(1);
    }
    return seconds;
}

// Every walk reads the program afresh, as the first one after a stop: any
// command of the caller's drops what the debugger read ahead.
inline void ForgetWhatWasRead(qm::host::standin::GdbMiDebugger& gdb) {
    gdb.Command("-gdb-set print elements 100");
}

}  // namespace bench
