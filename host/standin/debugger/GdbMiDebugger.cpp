#include "host/standin/debugger/GdbMiDebugger.h"

#include <cstdio>
#include <cstdlib>

#include "host/standin/debugger/GdbMiOutput.h"
#include "host/standin/debugger/GdbSnapshotCommand.h"
#include "platform/text/Encoding.h"

namespace qm::host::standin {

namespace {
// Settings the viewer's reading rules depend on. Strings come back 100
// characters at a time, with no "<repeats>" runs; pointers print without
// "<symbol>" (but with their address: "print address" stays on).
const char* const kSetup[] = {
    "-gdb-set confirm off",
    "-gdb-set width 0",
    "-gdb-set height 0",
    "-gdb-set print symbol off",
    "-gdb-set print elements 100",
    "-gdb-set print repeats unlimited",
    "-gdb-set startup-with-shell off",
    "-gdb-set debuginfod enabled off",
    "-gdb-set inferior-tty /dev/null",
};

// gdb on pipes of our own.
class ProcessLink : public MiLink {
public:
    explicit ProcessLink(std::unique_ptr<GdbProcess> process) : process_(std::move(process)) {}
    bool WriteLine(std::string_view line) override { return process_->WriteLine(line); }
    bool ReadLine(std::string& line) override { return process_->ReadLine(line); }
    void CloseInput() override { process_->CloseInput(); }
    int Pid() const override { return static_cast<int>(process_->Pid()); }

private:
    std::unique_ptr<GdbProcess> process_;
};

// The display limit of a narrow string, in bytes, and of a wide one in
// units (gdb's "print elements" of the set-up).
constexpr int kNarrowLimit = 100;
constexpr int kWideLimit = 100;
// Nodes a snapshot holds at most; past that it starts again from where the
// walk is, so its memory stays bounded whatever the container's size.
constexpr std::size_t kMaxNodes = 1 << 16;
// Value fields the snapshot prints with gdb's printer at most.
constexpr std::size_t kMaxPrinted = 32;

// A narrow string is the program's bytes in whatever they encode; one unit
// per byte keeps them whole, also where a chunk ends inside a character.
std::u16string BytesToUnits(const std::string& bytes) {
    std::u16string units;
    units.reserve(bytes.size());
    for (char c : bytes) {
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    return units;
}

// Asks what was read ahead, reading ahead once when it is not there: what
// is still missing then is gdb's to answer.
template <typename Ask, typename Fetch>
bool AnsweredAhead(Ask&& ask, Fetch&& fetch) {
    GdbReadAhead::Need need = ask();
    if (need == GdbReadAhead::Need::kRead && fetch()) {
        need = ask();
    }
    return need == GdbReadAhead::Need::kAnswer;
}

std::uint64_t Hex(const std::string& text) {
    return std::strtoull(text.c_str(), nullptr, 16);
}
}  // namespace

StatusOr<std::shared_ptr<GdbMiDebugger>> GdbMiDebugger::Start(const std::string& gdb,
                                                              bool snapshot) {
    StatusOr<std::unique_ptr<GdbProcess>> process =
        GdbProcess::Start({gdb, "--interpreter=mi", "-nx", "-q"}, {"LC_ALL=C.UTF-8"});
    if (!process) {
        return process.status();
    }
    auto debugger = std::make_shared<GdbMiDebugger>(
        StartKey(), std::make_unique<ProcessLink>(std::move(process).value()), snapshot);
    if (!debugger->IsStarted()) {
        return Status::Error(gdb + ": left while being set up");
    }
    return debugger;
}

StatusOr<std::shared_ptr<GdbMiDebugger>> GdbMiDebugger::Connect(std::unique_ptr<MiLink> link,
                                                                bool snapshot) {
    auto debugger = std::make_shared<GdbMiDebugger>(StartKey(), std::move(link), snapshot);
    if (!debugger->IsStarted()) {
        return Status::Error("the connected gdb went while being set up");
    }
    return debugger;
}

GdbMiDebugger::GdbMiDebugger(StartKey, std::unique_ptr<MiLink> link, bool snapshot)
    : process_(std::move(link)) {
    std::lock_guard guard(mutex_);
    for (const char* command : kSetup) {
        if (!Exchange(command, nullptr, nullptr) && !process_) {
            return;
        }
    }
    // Without Python (or an older gdb without MI commands in it) every
    // expression simply goes to gdb alone.
    snapshotOn_ = snapshot && Exchange(snapshot::DefineCommand(), nullptr, nullptr);
}

GdbMiDebugger::~GdbMiDebugger() {
    std::lock_guard guard(mutex_);
    Flush();
    if (process_) {
        process_->WriteLine("-gdb-exit");
        process_->CloseInput();
        std::string line;
        while (process_->ReadLine(line)) {
        }
        process_.reset();
    }
}

void GdbMiDebugger::Track(const std::string& line) {
    auto record = ParseMiRecord(line);
    if (!record) {
        return;
    }
    if (record->kind == '*' && record->name == "running") {
        stopped_ = false;
        Drop();
    } else if (record->kind == '*' && record->name == "stopped") {
        auto reason = MiField(record->rest, "reason").value_or("");
        if (reason.rfind("exited", 0) == 0) {
            live_ = stopped_ = false;
            exited_ = true;
        } else {
            stopped_ = true;
        }
    } else if (record->kind == '=' && record->name == "thread-group-started") {
        // A run kills the program before it: that one's exit, reported
        // before this, is not the new program's.
        live_ = true;
        exited_ = false;
    } else if (record->kind == '=' && record->name == "memory-changed") {
        auto addr = MiField(record->rest, "addr");
        auto len = MiField(record->rest, "len");
        if (followWrite_ && addr && len) {
            changed_.push_back(GdbSnapshot::Range{Hex(*addr), Hex(*len)});
        } else {
            Drop();
        }
    } else if (record->kind == '=' && record->name == "thread-group-exited") {
        live_ = stopped_ = false;
        exited_ = true;
    }
}

// One command at a time, so the next result record is this command's; no
// token is sent, as every byte costs gdb a system call to read.
bool GdbMiDebugger::Exchange(const std::string& command, std::string* rest, std::string* console) {
    if (!process_) {
        return false;
    }
    if (held_ && !flushing_) {
        Flush();
    }
    ++commands_;
    if (!process_->WriteLine(command)) {
        process_.reset();
        return false;
    }
    std::string line;
    while (process_->ReadLine(line)) {
        Track(line);
        auto record = ParseMiRecord(line);
        if (!record) {
            continue;
        }
        if (console && record->kind == '~') {
            *console += record->name;
        }
        if (record->kind == '^') {
            if (rest) {
                *rest = record->rest;
            }
            return record->name == "done" || record->name == "running";
        }
    }
    process_.reset();  // gdb went away
    return false;
}

void GdbMiDebugger::Observe(bool stopped) {
    std::lock_guard guard(mutex_);
    Drop();  // a stop is a new state of the program, whatever ran since
    live_ = stopped_ = stopped;
    exited_ = !stopped;
}

bool GdbMiDebugger::WaitForStop() {
    std::string line;
    while (!stopped_ && !exited_ && process_ && process_->ReadLine(line)) {
        Track(line);
    }
    return stopped_;
}

void GdbMiDebugger::Drop() {
    snapshot_.Clear();
    readAhead_.Clear();
    if (!walkRoot_.empty()) {
        walkRoot_.clear();
        endWalk_ = true;  // gdb's side lets go at the next evaluation
    }
}

// A command of the caller's may change anything; the snapshot goes.
bool GdbMiDebugger::Command(const std::string& command, std::string* rest) {
    std::lock_guard guard(mutex_);
    Drop();
    return Exchange(command, rest, nullptr);
}

bool GdbMiDebugger::Console(const std::string& command, std::string* output) {
    std::lock_guard guard(mutex_);
    Drop();
    return Exchange("-interpreter-exec console " + MiQuote(command), nullptr, output);
}

bool GdbMiDebugger::LoadProgram(const std::string& path) {
    {
        std::lock_guard guard(mutex_);
        printed_.clear();  // another program's fields
    }
    return Command("-file-exec-and-symbols " + MiQuote(path));
}

bool GdbMiDebugger::InsertBreakpoint(const std::string& location) {
    return Command("-break-insert " + MiQuote(location));
}

bool GdbMiDebugger::Run() {
    std::lock_guard guard(mutex_);
    Drop();
    exited_ = stopped_ = false;
    return Exchange("-exec-run", nullptr, nullptr) && WaitForStop();
}

bool GdbMiDebugger::Continue() {
    std::lock_guard guard(mutex_);
    Drop();
    stopped_ = false;
    return Exchange("-exec-continue", nullptr, nullptr) && WaitForStop();
}

bool GdbMiDebugger::Send(const std::string& expression, std::string* printed) {
    std::string rest;
    if (!Exchange("-data-evaluate-expression " + MiArgument(expression), &rest, nullptr)) {
        return false;
    }
    auto value = MiField(rest, "value");
    if (value) {
        *printed = std::move(*value);
    }
    return value.has_value();
}

bool GdbMiDebugger::EvaluateLocked(const std::string& expression, std::string* printed) {
    if (!snapshotOn_) {
        return Send(expression, printed);
    }
    if (endWalk_) {
        endWalk_ = false;
        Exchange(snapshot::EndCommand(), nullptr, nullptr);
    }
    if (snapshot_.Recall(expression, printed)) {
        return true;
    }
    if (auto at = GdbReadAhead::ParseElement(expression)) {
        // Reading an element through a chain changes nothing: what was
        // read stays, whoever answers.
        return AnsweredAhead([&] { return readAhead_.Element(*at, printed); },
                             [&] { return FetchAhead(*at, true); }) ||
               Send(expression, printed);
    }
    if (auto chain = GdbChain::Parse(expression)) {
        return Answer(*chain, expression, printed);
    }
    std::size_t at = AssignmentAt(expression);
    if (at != std::string::npos) {
        return Write(expression, at, printed);
    }
    Drop();  // a call, an increment, anything: it may change what was read
    return Send(expression, printed);
}

bool GdbMiDebugger::Answer(const GdbChain& chain, const std::string& expression,
                           std::string* printed) {
    // A few rounds: a root, a walk's start, a node; then gdb answers.
    for (int round = 0; round < 4; ++round) {
        auto answer = snapshot_.Lookup(chain, expression);
        switch (answer.need) {
            case GdbSnapshot::Need::kAnswer:
                *printed = std::move(answer.text);
                return true;
            case GdbSnapshot::Need::kFailure:
                return false;
            case GdbSnapshot::Need::kUnfetched:
                // Read with gdb's printer from the next walk on.
                if (printed_.size() < kMaxPrinted && printed_.insert(answer.field).second) {
                    Drop();
                }
                return Send(expression, printed);
            case GdbSnapshot::Need::kGdb:
                return Send(expression, printed);
            default:
                if (!Fill(answer)) {
                    return Send(expression, printed);
                }
        }
    }
    return Send(expression, printed);
}

bool GdbMiDebugger::Fill(const GdbSnapshot::Answer& need) {
    switch (need.need) {
        case GdbSnapshot::Need::kRoot: {
            std::string text;
            bool ok = Send(need.root, &text);
            snapshot_.SetRoot(need.root, ok ? std::optional<std::string>(text) : std::nullopt);
            return true;
        }
        case GdbSnapshot::Need::kSession:
            walkRoot_.clear();  // a start replaces gdb's side of any walk
            endWalk_ = false;
            if (!Fetch(need.root, snapshot::StartCommand(need.root, need.field, printed_))) {
                snapshot_.RefuseRoot(need.root);
            }
            return true;
        case GdbSnapshot::Need::kNode:
            if (snapshot_.NodeCount() >= kMaxNodes) {
                Drop();  // start again from the root, which leads to where the walk is
                return true;
            }
            if (walkRoot_ != need.root) {
                // Another container's nodes: its walk is started anew.
                snapshot_.Clear();
                return true;
            }
            if (!Fetch(need.root, snapshot::MoreCommand(need.address))) {
                Drop();  // gdb's side lost its walk: the next chain starts one
            }
            return true;
        default:
            return false;
    }
}

bool GdbMiDebugger::Fetch(const std::string& root, const std::string& command) {
    std::string rest;
    if (!Exchange(command, &rest, nullptr)) {
        return false;
    }
    auto value = MiField(rest, "v");
    if (!value || !snapshot_.Load(root, *value)) {
        Drop();
        return false;
    }
    walkRoot_ = root;
    return true;
}

// The walks park a node pointer in a field and put it back: such writes go
// to gdb and into the snapshot, when gdb reports exactly that field changed.
bool GdbMiDebugger::Write(const std::string& expression, std::size_t at, std::string* printed) {
    readAhead_.Clear();  // the bytes written might be some of those read ahead
    auto lhs = GdbChain::Parse(expression.substr(0, at));
    std::optional<GdbSnapshot::Target> target;
    std::vector<GdbSnapshot::Target> through;
    for (int round = 0; lhs && !target && round < 4; ++round) {
        GdbSnapshot::Answer missing;
        through.clear();
        target = snapshot_.Locate(*lhs, &missing, &through);
        if (!target && (missing.need == GdbSnapshot::Need::kGdb ||
                        missing.need == GdbSnapshot::Need::kUnfetched || !Fill(missing))) {
            break;
        }
    }
    if (!target) {
        Drop();
        return Send(expression, printed);
    }
    if (Defer(*lhs, *target, expression.substr(at + 1), through, printed)) {
        return true;
    }
    followWrite_ = true;
    changed_.clear();
    bool done = Send(expression, printed);
    followWrite_ = false;
    if (done ? !snapshot_.Written(*target, *printed, changed_) : !changed_.empty()) {
        Drop();
    }
    return done;
}

bool GdbMiDebugger::Defer(const GdbChain& lhs, const GdbSnapshot::Target& target,
                          const std::string& rhs, const std::vector<GdbSnapshot::Target>& through,
                          std::string* printed) {
    auto same = [](const GdbSnapshot::Target& a, const GdbSnapshot::Target& b) {
        return a.node == b.node && a.field == b.field;
    };
    bool literal = rhs.size() > 2 && rhs.size() <= 18 && rhs.rfind("0x", 0) == 0 &&
                   rhs.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos;
    if (!literal || !snapshot_.IsPrivateLink(target)) {
        return false;
    }
    for (const auto& link : through) {
        if (same(link, target)) {
            return false;  // the path reads the field it writes
        }
    }
    if (held_ && !same(held_->target, target)) {
        Flush();  // one field at a time: each held path is read as gdb has it
    }
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", std::strtoull(rhs.c_str() + 2, nullptr, 16));
    std::string original = held_ ? held_->original : snapshot_.ValueOf(target);
    if (!snapshot_.Store(target, text)) {
        return false;
    }
    std::string path = lhs.base;
    for (const auto& step : lhs.steps) {
        path += step;
    }
    held_ = HeldWrite{path, text, original, target, snapshot_.BytesOf(target)};
    *printed = text;
    return true;
}

void GdbMiDebugger::Flush() {
    if (!held_) {
        return;
    }
    HeldWrite write = std::move(*held_);
    held_.reset();
    if (write.value == write.original || !process_) {
        return;  // put back as gdb has it
    }
    flushing_ = true;
    followWrite_ = true;
    changed_.clear();
    std::string printed;
    bool done = Send(write.lhs + "=" + write.value, &printed);
    followWrite_ = false;
    flushing_ = false;
    bool exact = changed_.size() == 1 && changed_[0].start == write.bytes.start &&
                 changed_[0].size == write.bytes.size;
    if (!done || !exact) {
        Drop();  // the snapshot answered as if it had been written there
    }
}

bool GdbMiDebugger::ReadNarrow(const std::string& pointer, std::string* printed) {
    std::string rest;
    if (!Exchange(
            "-data-read-memory-bytes " + MiArgument(pointer) + " " + std::to_string(kNarrowLimit),
            &rest, nullptr)) {
        return false;  // a null or unreadable pointer
    }
    auto offset = MiField(rest, "offset");
    auto contents = MiField(rest, "contents");
    if (!offset || !contents || Hex(*offset) != 0) {
        return false;
    }
    std::string bytes;
    for (std::size_t i = 0; i + 1 < contents->size(); i += 2) {
        char c = static_cast<char>(std::strtoul(contents->substr(i, 2).c_str(), nullptr, 16));
        if (c == '\0') {
            break;
        }
        bytes.push_back(c);
    }
    *printed = "\"" + bytes + "\"";
    return true;
}

bool GdbMiDebugger::FetchAhead(const GdbReadAhead::Index& at, bool elements) {
    const std::string command =
        elements
            ? snapshot::ElementsCommand(at.pointer, at.index, readAhead_.ElementsToRead(at.pointer))
            : snapshot::BytesCommand(
                  at.pointer, at.index,
                  std::max<std::uint64_t>(readAhead_.BytesToRead(at.pointer), kNarrowLimit));
    std::string rest;
    std::optional<std::string> value;
    if (Exchange(command, &rest, nullptr)) {
        value = MiField(rest, "v");
    }
    bool loaded = value && (elements ? readAhead_.LoadElements(at.pointer, at.index, *value)
                                     : readAhead_.LoadBytes(at.pointer, at.index, *value));
    if (!loaded) {
        readAhead_.Refuse(at.pointer);  // not a pointer gdb's Python reads through
    }
    return loaded;
}

// A string read through a chain, 100 characters at a time, is answered from
// its bytes read ahead; gdb answers what those cannot, as it answers any
// other string.
HRESULT GdbMiDebugger::ReadText(const GdbReadAhead::Index& at, const GdbExpression& adapted,
                                std::u16string* value) {
    if (endWalk_) {
        endWalk_ = false;
        Exchange(snapshot::EndCommand(), nullptr, nullptr);
    }
    std::string printed;
    if (!adapted.wide) {
        std::string bytes;
        if (AnsweredAhead([&] { return readAhead_.Narrow(at, kNarrowLimit, &bytes); },
                          [&] { return FetchAhead(at, false); })) {
            printed = "\"" + bytes + "\"";
        } else if (!ReadNarrow(adapted.text, &printed)) {
            return platform::E_FAIL;
        }
        *value = BytesToUnits(printed);
        return platform::S_OK;
    }
    std::u16string units;
    if (AnsweredAhead([&] { return readAhead_.Wide(at, kWideLimit, &units); },
                      [&] { return FetchAhead(at, false); })) {
        *value = u"\"" + units + u"\"";
        return platform::S_OK;
    }
    std::optional<std::string> shown;
    if (Send(adapted.text, &printed)) {
        shown = AdaptValue(printed, adapted);
    }
    if (!shown) {
        return platform::E_FAIL;
    }
    *value = platform::NarrowToUtf16(*shown);
    return platform::S_OK;
}

std::size_t GdbMiDebugger::SnapshotNodes() {
    std::lock_guard guard(mutex_);
    return snapshot_.NodeCount();
}

std::size_t GdbMiDebugger::SnapshotBytes() {
    std::lock_guard guard(mutex_);
    return snapshot_.Bytes();
}

int GdbMiDebugger::Pid() {
    std::lock_guard guard(mutex_);
    return process_ ? process_->Pid() : 0;
}

HRESULT GdbMiDebugger::DefaultRadix(std::int32_t* radix) {
    if (!radix) {
        return platform::E_POINTER;
    }
    std::lock_guard guard(mutex_);
    std::string rest;
    if (!Exchange("-gdb-show output-radix", &rest, nullptr)) {
        return platform::E_FAIL;
    }
    auto value = MiField(rest, "value");
    if (!value) {
        return platform::E_FAIL;
    }
    *radix = static_cast<std::int32_t>(std::strtol(value->c_str(), nullptr, 10));
    return platform::S_OK;
}

HRESULT GdbMiDebugger::State(std::int32_t* state) {
    if (!state) {
        return platform::E_POINTER;
    }
    std::lock_guard guard(mutex_);
    *state = process_ && live_ && stopped_ ? 1 : 0;
    return platform::S_OK;
}

HRESULT GdbMiDebugger::Evaluate(std::u16string_view expression, std::u16string* value) {
    if (!value) {
        return platform::E_POINTER;
    }
    ++evaluations_;
    GdbExpression adapted = AdaptExpression(platform::Utf16ToUtf8(expression));
    std::lock_guard guard(mutex_);
    if (!process_ || !live_ || !stopped_) {
        return platform::E_FAIL;
    }
    const bool narrow = adapted.asString && !adapted.wide;
    std::string printed;
    if (snapshotOn_ && adapted.asString) {
        if (auto at = GdbReadAhead::ParseText(adapted.text, adapted.wide)) {
            return ReadText(*at, adapted, value);
        }
    }
    if (narrow) {
        // Read as bytes: gdb's own printing converts them and, where its
        // limit cuts a character short, drops a byte.
        Drop();
        if (!ReadNarrow(adapted.text, &printed)) {
            return platform::E_FAIL;
        }
        *value = BytesToUnits(printed);
        return platform::S_OK;
    }
    if (!EvaluateLocked(adapted.text, &printed)) {
        return platform::E_FAIL;  // ^error: the expression was refused
    }
    auto text = AdaptValue(printed, adapted);
    if (!text) {
        return platform::E_FAIL;
    }
    *value = platform::NarrowToUtf16(*text);
    return platform::S_OK;
}

}  // namespace qm::host::standin
