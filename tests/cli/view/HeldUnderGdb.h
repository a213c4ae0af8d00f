#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace qm::test {

// A program run to its end under real gdb in non-stop mode: a thread that
// reaches the breakpoint stops there for good, every other thread runs on.
// A program that ends while such a thread is held ended while that work
// was still under way.
struct HeldRunRequest {
    std::string program;
    std::vector<std::string> args;  // each one word, quoted for the shell here
    std::string breakAt;            // a function of a library the program loads
    int passHits = 0;               // hits let through before the first hold
    std::string folder;             // gets out.txt and err.txt, ending with '/'
    // Standard input, output and error on a terminal of the run's own
    // (a pseudo-terminal) instead of files; `out` gets all it was sent.
    bool terminal = false;
    // Only ends a hang (the program and gdb are killed); nothing waits for it.
    std::chrono::seconds hangLimit{60};
};

struct HeldThread {
    std::string id;        // gdb's number of the thread
    std::string function;  // where it stopped
    std::string library;   // the file holding the stop's address, if gdb named one
};

struct HeldRun {
    std::string failure;               // empty when gdb saw the program end
    std::vector<HeldThread> held;      // in the order they stopped
    bool heldResumed = false;          // gdb let a held thread run again
    std::optional<int> exitCode;       // none when a signal ended it
    std::string out;                   // the program's standard output
    std::string err;                   // and its standard error
    std::vector<std::string> records;  // gdb's records, for failure messages
    std::string Transcript() const;
};

HeldRun RunHeldUnderGdb(const HeldRunRequest& request);

}  // namespace qm::test
