#include "host/standin/debugger/GdbMiDebugger.h"

#include <algorithm>
#include <cstdlib>

#include "host/standin/debugger/GdbMiOutput.h"
#include "host/standin/debugger/GdbNodePrefetch.h"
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
}  // namespace

GdbMiDebugger::GdbMiDebugger(const std::string& gdb, bool shortenPaths, bool readAhead)
    : shortenPaths_(shortenPaths) {
    process_ =
        GdbProcess::Start({gdb, "--interpreter=mi", "-nx", "-q"}, {"LC_ALL=C.UTF-8"}, startError_);
    if (!process_) {
        return;
    }
    std::lock_guard guard(mutex_);
    for (const char* command : kSetup) {
        if (!Exchange(command, nullptr, nullptr) && !process_) {
            return;
        }
    }
    // Without Python (or an older gdb without MI commands in it) every
    // expression simply goes to gdb alone.
    readAhead_ =
        shortenPaths_ && readAhead && Exchange(prefetch::DefineCommand(), nullptr, nullptr);
}

GdbMiDebugger::~GdbMiDebugger() {
    std::lock_guard guard(mutex_);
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
        paths_.Clear();
    } else if (record->kind == '*' && record->name == "stopped") {
        auto reason = MiField(record->rest, "reason").value_or("");
        if (reason.rfind("exited", 0) == 0) {
            live_ = stopped_ = false;
            exited_ = true;
        } else {
            stopped_ = true;
        }
    } else if (record->kind == '=' && record->name == "thread-group-started") {
        live_ = true;
    } else if (record->kind == '=' && record->name == "memory-changed") {
        paths_.Clear();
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

bool GdbMiDebugger::WaitForStop() {
    std::string line;
    while (!stopped_ && !exited_ && process_ && process_->ReadLine(line)) {
        Track(line);
    }
    return stopped_;
}

// A command of the caller's may change anything; what was remembered goes.
bool GdbMiDebugger::Command(const std::string& command, std::string* rest) {
    std::lock_guard guard(mutex_);
    paths_.Clear();
    return Exchange(command, rest, nullptr);
}

bool GdbMiDebugger::Console(const std::string& command, std::string* output) {
    std::lock_guard guard(mutex_);
    paths_.Clear();
    return Exchange("-interpreter-exec console " + MiQuote(command), nullptr, output);
}

bool GdbMiDebugger::LoadProgram(const std::string& path) {
    return Command("-file-exec-and-symbols " + MiQuote(path));
}

bool GdbMiDebugger::InsertBreakpoint(const std::string& location) {
    return Command("-break-insert " + MiQuote(location));
}

bool GdbMiDebugger::Run() {
    std::lock_guard guard(mutex_);
    exited_ = stopped_ = false;
    return Exchange("-exec-run", nullptr, nullptr) && WaitForStop();
}

bool GdbMiDebugger::Continue() {
    std::lock_guard guard(mutex_);
    stopped_ = false;
    return Exchange("-exec-continue", nullptr, nullptr) && WaitForStop();
}

namespace {
// MI needs quotes only around arguments with blanks or escapes; every byte
// saved is a system call gdb does not make.
std::string MiArgument(const std::string& text) {
    bool plain = !text.empty() && text.find_first_of(" \t\"\\'") == std::string::npos;
    return plain ? text : MiQuote(text);
}
}  // namespace

bool GdbMiDebugger::EvaluateLocked(const std::string& expression, std::string* printed) {
    std::string rest;
    auto evaluate = [&](const std::string& text) {
        if (!Exchange("-data-evaluate-expression " + MiArgument(text), &rest, nullptr)) {
            return false;
        }
        auto value = MiField(rest, "value");
        if (value) {
            *printed = std::move(*value);
        }
        return value.has_value();
    };
    if (!shortenPaths_) {
        return evaluate(expression);
    }
    if (GdbPathCache::IsAssignment(expression)) {
        paths_.Clear();  // what the remembered pointers and values came from may change
        prefetch::NoteFields(expression.substr(0, expression.find('=')), &fields_);
        if (auto node = readAhead_ ? prefetch::WrittenNode(expression) : std::nullopt) {
            if (auto value = Fetch(*node, &expression)) {
                *printed = std::move(*value);
                return true;
            }
            // Refused: the write is sent alone. Writing the same number to a
            // side-effect-free chain twice does no harm, should it have been done.
            paths_.Clear();
        }
        bool done = evaluate(expression);
        paths_.Clear();
        return done;
    }
    auto rewrite = paths_.Prepare(expression);
    if (auto known = paths_.Recall(rewrite)) {
        *printed = *known;
        if (auto level = fetchedLevels_.find(rewrite.chain); level != fetchedLevels_.end()) {
            usedLevel_ = std::max(usedLevel_, level->second);
        }
        return true;
    }
    if (readAhead_ && !rewrite.chain.empty()) {
        ReadAhead(expression);
        rewrite = paths_.Prepare(expression);  // the slots may have moved
        if (auto known = paths_.Recall(rewrite)) {
            *printed = *known;
            return true;
        }
    }
    if (!evaluate(rewrite.text)) {
        return false;
    }
    paths_.Commit(rewrite, *printed);
    return true;
}

// One command reads the node the expression reads from and its
// neighbourhood; the expression itself is then usually among the answers.
void GdbMiDebugger::ReadAhead(const std::string& expression) {
    prefetch::NoteFields(expression, &fields_);
    if (auto node = prefetch::NodeOf(expression)) {
        Fetch(*node, nullptr);
    }
}

// Reads `node` (after doing `write`, an assignment to it, when given) and
// its neighbourhood; the node's printed value, or nullopt when gdb refused.
std::optional<std::string> GdbMiDebugger::Fetch(const prefetch::Node& node,
                                                const std::string* write) {
    if (!followed_.empty()) {
        int& times = followTimes_[followed_];
        times = prefetch::NextFollow(times, usedLevel_);
    }
    fetchedLevels_.clear();
    usedLevel_ = 0;
    followed_ = node.follow;
    int times = prefetch::kFollow;
    if (!followed_.empty()) {
        times = followTimes_.try_emplace(followed_, prefetch::kFollow).first->second;
    }
    auto rewrite = paths_.PrepareNode(node.chain);
    if (write) {
        std::string assignment = "(" + *write + ")";
        rewrite.text = rewrite.key
                           ? "(" + GdbPathCache::SlotName(rewrite.slot) + "=" + assignment + ")"
                           : assignment;
    }
    if (fields_ != sentFields_) {
        if (!Exchange(prefetch::FieldsCommand(fields_), nullptr, nullptr)) {
            return std::nullopt;
        }
        sentFields_ = fields_;
    }
    std::string rest;
    if (!Exchange(prefetch::Command(rewrite.text, node.follow, times), &rest, nullptr)) {
        return std::nullopt;  // not a node pointer, or unreadable: nothing is remembered
    }
    auto value = MiField(rest, "v");
    if (!value) {
        return std::nullopt;
    }
    auto entries = prefetch::ParseResult(*value);
    if (entries.empty() || !entries.front().first.empty()) {
        return std::nullopt;
    }
    paths_.Commit(rewrite, entries.front().second);
    for (const auto& [suffix, printed] : entries) {
        paths_.Remember(node.chain + suffix, printed);
        fetchedLevels_[node.chain + suffix] = prefetch::FollowLevel(suffix, followed_);
    }
    return entries.front().second;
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
    std::string printed;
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
