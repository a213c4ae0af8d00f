#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "host/api/IDebugger.h"
#include "host/standin/debugger/GdbNodePrefetch.h"
#include "host/standin/debugger/GdbPathCache.h"
#include "host/standin/debugger/GdbProcess.h"

namespace qm::host::standin {

// The stand-in IDE's debugger: the system's gdb driven over GDB/MI. It
// loads a program, sets breakpoints, runs to a stop and evaluates the
// viewer's expressions, adapting gdb's printing to the IDE's forms.
class GdbMiDebugger : public IDebugger {
public:
    // Starts gdb; see IsStarted and StartError. `shortenPaths` turns on
    // the GdbPathCache; `readAhead` (with it) the node prefetch of
    // GdbNodePrefetch.h, when gdb has Python.
    explicit GdbMiDebugger(const std::string& gdb = "gdb", bool shortenPaths = true,
                           bool readAhead = true);
    ~GdbMiDebugger() override;

    bool IsStarted() const { return process_ != nullptr; }
    const std::string& StartError() const { return startError_; }

    bool LoadProgram(const std::string& path);
    bool InsertBreakpoint(const std::string& location);
    // Runs (or continues) the program and waits until it stops; false when
    // gdb refused or the program exited instead.
    bool Run();
    bool Continue();

    // One MI command; true for ^done/^running, with the result's rest.
    bool Command(const std::string& command, std::string* rest = nullptr);
    // A CLI command through MI; `output` receives what it printed.
    bool Console(const std::string& command, std::string* output);
    // Evaluate calls made so far.
    std::size_t EvaluationCount() const { return evaluations_.load(); }
    // Commands sent to gdb so far (fewer than evaluations when remembered
    // values answer some).
    std::size_t CommandCount() const { return commands_.load(); }

    // Whether node fields are being read ahead.
    bool ReadsAhead() const { return readAhead_; }

    HRESULT DefaultRadix(std::int32_t* radix) override;
    HRESULT State(std::int32_t* state) override;
    HRESULT Evaluate(std::u16string_view expression, std::u16string* value) override;

private:
    bool Exchange(const std::string& command, std::string* rest, std::string* console);
    bool EvaluateLocked(const std::string& expression, std::string* printed);
    bool WaitForStop();
    void ReadAhead(const std::string& expression);
    std::optional<std::string> Fetch(const prefetch::Node& node, const std::string* write);
    void Track(const std::string& line);

    std::mutex mutex_;
    std::unique_ptr<GdbProcess> process_;
    std::string startError_;
    GdbPathCache paths_;
    bool shortenPaths_;
    bool readAhead_ = false;
    std::set<std::string> fields_;      // the fields the walks asked for
    std::set<std::string> sentFields_;  // the fields gdb's side reads
    // The adaptive follow count per field, and what the last read-ahead
    // brought: each chain's follow level, the deepest one asked since.
    std::map<std::string, int> followTimes_;
    std::map<std::string, int> fetchedLevels_;
    std::string followed_;
    int usedLevel_ = 0;
    bool live_ = false;
    bool stopped_ = false;
    bool exited_ = false;
    std::atomic<std::size_t> evaluations_{0};
    std::atomic<std::size_t> commands_{0};
};

}  // namespace qm::host::standin
