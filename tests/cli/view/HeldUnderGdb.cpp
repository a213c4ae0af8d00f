/*
 * Runs a program under gdb's machine interface and records which threads stopped at a breakpoint,
 * how the program ended and what it wrote. RunHeldUnderGdb sends its setup commands one at a time,
 * waiting for each answer, then reads records until the program exits. Every record passes through
 * one reader that updates the result, so events arriving between answers are kept. A HangGuard
 * thread kills both processes at the limit, and a Terminal, when asked for, collects the output on
 * a thread of its own until both have ended.
 */
#include "HeldUnderGdb.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stop_token>
#include <thread>

#include "host/standin/debugger/GdbMiOutput.h"
#include "host/standin/debugger/GdbProcess.h"
#include "platform/fs/File.h"
#include "support/FileBytes.h"

namespace qm::test {

namespace {

using host::standin::GdbProcess;
using host::standin::MiField;
using host::standin::MiQuote;
using host::standin::MiRecord;
using host::standin::ParseMiRecord;

// Quotes a word for the shell: inside single quotes only the quote itself needs care, so it closes
// the string, adds an escaped quote and opens it again. a'b becomes 'a'\''b'.
std::string ShellWord(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Kills the program and gdb when the run outlasts its limit, so a hang is a
// failure rather than a test that never ends.
class HangGuard {
public:
    HangGuard(std::chrono::seconds limit, pid_t gdb)
        : thread_([this, limit, gdb](const std::stop_token& stop) {
              std::mutex mutex;
              std::condition_variable_any never;
              std::unique_lock lock(mutex);
              // The predicate is never true, so only the limit or a stop request ends the wait.
              // The stop request comes from the jthread's destructor, which then joins, so a run
              // that ends in time does not sit out the limit.
              never.wait_for(lock, stop, limit, [] { return false; });
              if (stop.stop_requested()) {
                  return;
              }
              // Set before the kills, so when the run sees gdb end because of them, Fired()
              // already tells why.
              fired_ = true;
              // Zero until gdb has reported the program's pid. It must not reach kill, where pid 0
              // means the caller's whole process group.
              if (pid_t program = program_.load(); program > 0) {
                  ::kill(program, SIGKILL);
              }
              ::kill(gdb, SIGKILL);
          }) {}
    void Watch(pid_t program) { program_ = program; }
    bool Fired() const { return fired_; }

private:
    std::atomic<pid_t> program_{0};
    std::atomic<bool> fired_{false};
    std::jthread thread_;  // last: it uses the fields above
};

// A pseudo-terminal for the program, read beside the run.
class Terminal {
public:
    // Sets up both ends and starts the reader last, once nothing can fail any more. On false,
    // `error` holds the reason and no thread is running.
    bool Open(std::string& error) {
        master_ = platform::UniqueFd(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
        char name[128];
        if (!master_ || ::grantpt(master_.Get()) != 0 || ::unlockpt(master_.Get()) != 0 ||
            ::ptsname_r(master_.Get(), name, sizeof name) != 0) {
            error = std::string("no pseudo-terminal: ") + std::strerror(errno);
            return false;
        }
        name_ = name;
        // Held open here as well, so the reads wait for the program rather
        // than fail before it opens the terminal; raw, so lines end in '\n'.
        slave_ = platform::UniqueFd(::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
        termios modes{};
        if (!slave_ || ::tcgetattr(slave_.Get(), &modes) != 0) {
            error = std::string("cannot open ") + name + ": " + std::strerror(errno);
            return false;
        }
        ::cfmakeraw(&modes);
        if (::tcsetattr(slave_.Get(), TCSANOW, &modes) != 0) {
            error = std::string("cannot make ") + name + " raw: " + std::strerror(errno);
            return false;
        }
        // Reads all the while, since a program that fills the terminal's buffer would otherwise
        // block in its write and never end.
        reader_ = std::thread([this] {
            char buffer[4096];
            for (;;) {
                ssize_t got = ::read(master_.Get(), buffer, sizeof buffer);
                if (got < 0 && errno == EINTR) {
                    continue;
                }
                if (got <= 0) {
                    return;  // every other end closed
                }
                text_.append(buffer, static_cast<std::size_t>(got));
            }
        });
        return true;
    }
    const std::string& Name() const { return name_; }
    // All the program wrote, once it and gdb have ended.
    std::string Finish() {
        // Has to come before the join: while this end is open the reader's read does not end. The
        // destructor calls Finish again, which then finds nothing to join.
        slave_.Reset();
        if (reader_.joinable()) {
            reader_.join();
        }
        return text_;
    }
    ~Terminal() { Finish(); }

private:
    platform::UniqueFd master_;
    platform::UniqueFd slave_;
    std::string name_;
    std::string text_;  // the reader's until it is joined
    std::thread reader_;
};

struct Library {
    std::string path;
    std::uint64_t from = 0;
    std::uint64_t to = 0;
};

// Takes gdb's addresses with or without their 0x; text without hex digits gives 0.
std::uint64_t Hex(const std::string& text) {
    return std::strtoull(text.c_str(), nullptr, 16);
}

// The quoted value after `key` (which ends with its opening quote)
// anywhere in a record, nested or not.
std::optional<std::string> NestedField(std::string_view rest, std::string_view key) {
    std::size_t at = rest.find(key);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    // Steps back onto the key's closing character, the value's opening quote, where ReadCString
    // starts. With func=" found at 10, the key is 6 long and pos is 15.
    std::size_t pos = at + key.size() - 1;
    return host::standin::ReadCString(rest, pos);
}

// A =library-loaded record's file and the addresses of its first range.
std::optional<Library> LibraryOf(std::string_view rest) {
    // For ranges=[{from="0x10",to="0x20"}] this gives 0x10 and 0x20. A record lacking the file or
    // either address gives no library.
    std::optional<std::string> path = MiField(rest, "id");
    std::optional<std::string> from = NestedField(rest, "ranges=[{from=\"");
    std::optional<std::string> to = NestedField(rest, "\",to=\"");
    if (!path || !from || !to) {
        return std::nullopt;
    }
    return Library{*path, Hex(*from), Hex(*to)};
}

}  // namespace

std::string HeldRun::Transcript() const {
    std::string text;
    for (const std::string& record : records) {
        text += record;
        text += '\n';
    }
    return text;
}

HeldRun RunHeldUnderGdb(const HeldRunRequest& request) {
    HeldRun run;
    std::string error;
    Terminal terminal;
    if (request.terminal && !terminal.Open(error)) {
        run.failure = error;
        return run;
    }
    // -nx keeps the user's gdb init files out of the run. gdb starts the program through SHELL, so
    // a plain sh is named here to read the quoting and redirections built below.
    StatusOr<std::unique_ptr<GdbProcess>> started = GdbProcess::Start(
        {"gdb", "--interpreter=mi", "-nx", "-q"}, {"LC_ALL=C.UTF-8", "SHELL=/bin/sh"});
    if (!started) {
        run.failure = "cannot start gdb: " + started.status().Message();
        return run;
    }
    std::unique_ptr<GdbProcess> gdb = std::move(started).value();
    // Declared after gdb, so it is destroyed first: its thread is stopped and joined before the
    // gdb object goes.
    HangGuard guard(request.hangLimit, gdb->Pid());

    std::vector<Library> libraries;
    int nextToken = 1;
    std::string awaited;  // the token of the setup command being answered
    std::optional<MiRecord> result;
    bool exited = false;
    // Reads one record and keeps what the run needs; false at gdb's end.
    auto readOne = [&]() -> bool {
        std::string line;
        if (!gdb->ReadLine(line)) {
            return false;
        }
        std::optional<MiRecord> record = ParseMiRecord(line);
        if (!record) {
            return true;  // the "(gdb)" prompt
        }
        // Only the kept copy is cut to 400 characters; the record was parsed from the whole line.
        run.records.push_back(line.substr(0, 400));
        // Matching the token ties the answer to its command. The -exec-continue sent below has no
        // token, so its answer does not pass for that of a setup command still awaited.
        if (record->kind == '^' && record->token == awaited) {
            result = record;
            awaited.clear();
        } else if (record->kind == '=' && record->name == "library-loaded") {
            if (std::optional<Library> library = LibraryOf(record->rest)) {
                libraries.push_back(*library);
            }
        } else if (record->kind == '=' && record->name == "thread-group-started") {
            // A record without a pid stores 0, which the guard leaves alone.
            guard.Watch(std::atoi(MiField(record->rest, "pid").value_or("0").c_str()));
        } else if (record->kind == '=' && record->name == "thread-group-exited") {
            if (auto code = MiField(record->rest, "exit-code")) {
                // gdb writes the exit code in octal: "012" is 10. A program ended by a signal has
                // no such field, so exitCode stays empty.
                run.exitCode = static_cast<int>(std::strtol(code->c_str(), nullptr, 8));
            }
            exited = true;
        } else if (record->kind == '*' && record->name == "running") {
            const std::string thread = MiField(record->rest, "thread-id").value_or("");
            const bool held = std::any_of(run.held.begin(), run.held.end(),
                                          [&](const HeldThread& h) { return h.id == thread; });
            // gdb may name "all" instead of one thread; that counts as a resume only once some
            // thread is held.
            if (held || (thread == "all" && !run.held.empty())) {
                run.heldResumed = true;
            }
        } else if (record->kind == '*' && record->name == "stopped") {
            const std::string reason = MiField(record->rest, "reason").value_or("");
            const std::string thread = MiField(record->rest, "thread-id").value_or("");
            if (reason == "breakpoint-hit") {
                const std::uint64_t at =
                    Hex(NestedField(record->rest, "frame={addr=\"").value_or("0"));
                HeldThread held{thread, NestedField(record->rest, "func=\"").value_or(""), {}};
                // The end of a range is exclusive. An address in none of them leaves the library
                // empty.
                for (const Library& library : libraries) {
                    if (at >= library.from && at < library.to) {
                        held.library = library.path;
                    }
                }
                run.held.push_back(std::move(held));
            } else if (!reason.starts_with("exited") && !thread.empty()) {
                // A signal or the like: not ours to keep.
                gdb->WriteLine("-exec-continue --thread " + thread);
            }
        }
        return true;
    };
    // Sends a setup command and reads up to its result.
    auto setUp = [&](const std::string& command, bool required) {
        // The token goes right before the command: "1-gdb-set confirm off" is answered by
        // "1^done". Other records read before the answer are handled as usual.
        awaited = std::to_string(nextToken++);
        if (!gdb->WriteLine(awaited + command)) {
            return false;
        }
        while (!awaited.empty()) {
            if (!readOne()) {
                return false;
            }
        }
        // The loop ends only when readOne has stored a result, so it is set here. -exec-run
        // answers "running" rather than "done", and a refused optional command is passed over.
        if (required && result->name != "done" && result->name != "running") {
            run.failure = "gdb refused " + command;
            return false;
        }
        return true;
    };

    std::string arguments;
    for (const std::string& arg : request.args) {
        arguments += ShellWord(arg) + " ";
    }
    if (!request.terminal) {
        arguments += ">" + ShellWord(request.folder + "out.txt") + " 2>" +
                     ShellWord(request.folder + "err.txt");
    }
    // -f lets the breakpoint wait for a library that is not loaded yet. -i 2 would let two hits
    // pass and hold the third.
    std::string breakpoint = "-break-insert -f ";
    if (request.passHits > 0) {
        breakpoint += "-i " + std::to_string(request.passHits) + " ";
    }
    breakpoint += request.breakAt;
    // The order matters: the modes, program, arguments, terminal and breakpoint must be in place
    // before -exec-run, which is last. The debuginfod setting is optional, as a gdb that does not
    // know it refuses it.
    const std::pair<std::string, bool> setup[] = {
        {"-gdb-set confirm off", true},
        {"-gdb-set non-stop on", true},
        {"-gdb-set mi-async on", true},
        {"-gdb-set breakpoint pending on", true},
        {"-gdb-set debuginfod enabled off", false},
        // The program's own symbols are not needed: the breakpoint is in a
        // library, and gdb starts sooner without them.
        {"-file-exec-file " + MiQuote(request.program), true},
        {"-exec-arguments " + arguments, true},
        {"-inferior-tty-set " + (request.terminal ? MiQuote(terminal.Name()) : "/dev/null"), true},
        {breakpoint, true},
        {"-exec-run", true},
    };
    bool ready = true;
    for (const auto& [command, required] : setup) {
        if (!setUp(command, required)) {
            ready = false;
            break;
        }
    }
    while (ready && !exited && readOne()) {
    }
    // Asked first, because the guard's kills can also look like a program that exited or a gdb
    // that ended early.
    if (guard.Fired()) {
        run.failure = "killed after the hang limit";
    } else if (run.failure.empty() && !exited) {
        run.failure = "gdb ended before the program";
    }
    gdb->WriteLine("-gdb-exit");
    gdb->CloseInput();
    std::string rest;
    // Reads to gdb's end before the output is collected, since Finish waits until gdb and the
    // program have let go of the terminal.
    while (gdb->ReadLine(rest)) {
    }
    if (request.terminal) {
        // Both output streams went to the one terminal, so `err` stays empty here.
        run.out = terminal.Finish();
    } else {
        run.out = ReadBytes(request.folder + "out.txt");
        run.err = ReadBytes(request.folder + "err.txt");
    }
    return run;
}

}  // namespace qm::test
