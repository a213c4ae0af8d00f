#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/api/IDebugger.h"
#include "host/standin/debugger/GdbMiOutput.h"
#include "host/standin/debugger/GdbProcess.h"
#include "host/standin/debugger/GdbReadAhead.h"
#include "host/standin/debugger/GdbSnapshot.h"
#include "host/standin/debugger/MiLink.h"

namespace qm::host::standin {

// The stand-in IDE's debugger: the system's gdb driven over GDB/MI. It
// loads a program, sets breakpoints, runs to a stop and evaluates the
// viewer's expressions, adapting gdb's printing to the IDE's forms.
//
// Chains of member accesses into a container are answered from a snapshot
// of its nodes (GdbSnapshot.h), read by one gdb command per some thousands
// of nodes, and a vector's elements and a string's characters from what was
// read ahead of them (GdbReadAhead.h); both are dropped on any write the
// snapshot does not follow, any other expression and any command that runs
// the program or may change it.
class GdbMiDebugger : public IDebugger {
    class StartKey {
        friend class GdbMiDebugger;
        StartKey() = default;
    };

public:
    // Starts gdb and sets it up; the failure says why it could not. Without
    // `snapshot` (or with a gdb without Python) every expression goes to gdb
    // as it is.
    static StatusOr<std::shared_ptr<GdbMiDebugger>> Start(const std::string& gdb = "gdb",
                                                          bool snapshot = true);
    // A gdb someone else runs, reached through `link` (which answers as
    // MI does): set up as Start's, though only for this debugger's own
    // commands; whether its program is stopped is told by Observe.
    static StatusOr<std::shared_ptr<GdbMiDebugger>> Connect(std::unique_ptr<MiLink> link,
                                                            bool snapshot = true);
    // For Start and Connect alone (make_shared needs it public).
    GdbMiDebugger(StartKey, std::unique_ptr<MiLink> link, bool snapshot);
    ~GdbMiDebugger() override;

    // Whether gdb still runs.
    bool IsStarted() const { return process_ != nullptr; }
    // For a connected gdb: its program stopped (true) or running or gone
    // (false), as the IDE that drives it says; each drops the snapshot,
    // as a run does.
    void Observe(bool stopped);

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
    // Commands sent to gdb so far (fewer than evaluations when the snapshot
    // answers some).
    std::size_t CommandCount() const { return commands_.load(); }

    // Whether chains are answered from snapshots.
    bool UsesSnapshot() const { return snapshotOn_; }
    // Nodes and bytes the snapshot holds now.
    std::size_t SnapshotNodes();
    std::size_t SnapshotBytes();
    // gdb's process id (0 when it is not running).
    int Pid();

    HRESULT DefaultRadix(std::int32_t* radix) override;
    HRESULT State(std::int32_t* state) override;
    HRESULT Evaluate(std::u16string_view expression, std::u16string* value) override;

private:
    bool Exchange(const std::string& command, std::string* rest, std::string* console);
    bool WaitForStop();
    void Track(const std::string& line);

    bool EvaluateLocked(const std::string& expression, std::string* printed);
    // -data-evaluate-expression as it is.
    bool Send(const std::string& expression, std::string* printed);
    bool Answer(const GdbChain& chain, const std::string& expression, std::string* printed);
    bool Write(const std::string& expression, std::size_t at, std::string* printed);
    // Reads what `need` asks for into the snapshot; false when it cannot.
    bool Fill(const GdbSnapshot::Answer& need);
    bool Fetch(const std::string& root, const std::string& command);
    // The bytes of the narrow string `pointer` points to, up to its NUL.
    bool ReadNarrow(const std::string& pointer, std::string* printed);
    // A string's characters from what was read ahead, else from gdb.
    HRESULT ReadText(const GdbReadAhead::Index& at, const GdbExpression& adapted,
                     std::u16string* value);
    // Reads what `at` needs into the read-ahead; false when it cannot.
    bool FetchAhead(const GdbReadAhead::Index& at, bool elements);
    void Drop();
    // Sends the writes held back; called before anything else goes to gdb.
    void Flush();
    // Whether `rhs` is a pointer literal written to a link the snapshot
    // alone reads: such a write is answered at once and sent later.
    bool Defer(const GdbChain& lhs, const GdbSnapshot::Target& target, const std::string& rhs,
               const std::vector<GdbSnapshot::Target>& through, std::string* printed);

    std::mutex mutex_;
    std::unique_ptr<MiLink> process_;
    bool snapshotOn_ = false;
    GdbSnapshot snapshot_;
    GdbReadAhead readAhead_;
    // The root whose walk gdb's side holds, and whether one is to be ended.
    std::string walkRoot_;
    bool endWalk_ = false;
    // Value fields the walks asked for that are printed by gdb's printer.
    std::set<std::string> printed_;
    // The walks park a node pointer and put it back every few steps: those
    // writes are held back, the last one per field, until another command
    // goes to gdb (a write that puts the field back as gdb has it is not
    // sent at all). At most one field is held at a time.
    struct HeldWrite {
        std::string lhs;
        std::string value;
        std::string original;
        GdbSnapshot::Target target;
        GdbSnapshot::Range bytes;
    };
    std::optional<HeldWrite> held_;
    bool flushing_ = false;
    // While a write the snapshot follows is sent: the ranges gdb reports.
    bool followWrite_ = false;
    std::vector<GdbSnapshot::Range> changed_;
    bool live_ = false;
    bool stopped_ = false;
    bool exited_ = false;
    std::atomic<std::size_t> evaluations_{0};
    std::atomic<std::size_t> commands_{0};
};

}  // namespace qm::host::standin
