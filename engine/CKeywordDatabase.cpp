#include "engine/CKeywordDatabase.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>

#include "engine/CProjectReader.h"
#include "engine/CQuillException.h"
#include "engine/ParallelFor.h"
#include "engine/ScanBuffers.h"
#include "platform/fs/Path.h"
#include "platform/thread/Cores.h"

namespace qm::engine {

struct CKeywordDatabase::Shared {
    Shared(std::vector<std::string> projectList, std::vector<std::string> keywords)
        : projects(std::move(projectList)), state(State{Tree(), std::move(keywords)}) {
        auto& list = state.Lock()->keywords;
        list.erase(std::remove(list.begin(), list.end(), std::string()), list.end());
    }

    const std::vector<std::string> projects;
    std::vector<std::string> extensions;                            // set before a parse starts
    std::map<std::string, std::vector<std::string>> listedSources;  // the same
    platform::Guarded<State> state;
    ParseGate gate;  // set before a parse starts, read by its threads

    std::atomic<std::size_t> projectsRead{0};
    std::atomic<std::size_t> filesScanned{0};
    std::atomic<std::size_t> filesTotal{0};
    std::atomic<std::size_t> filesUnreadable{0};

    // The thread of a parse whose database was discarded from inside the
    // parse (a gate): it ends on its own and goes with the last owner.
    platform::Thread orphan;
};

namespace {

// The parse a thread works for, so that a discard or stop from inside a
// parse never waits for itself.
thread_local const void* tParse = nullptr;

void ReadProjects(CKeywordDatabase::Shared& shared, CKeywordDatabase::State& state,
                  const std::stop_token& stop);
void ScanFiles(CKeywordDatabase::Shared& shared, CKeywordDatabase::State& state,
               const std::stop_token& stop);

std::uint32_t ParseWorkspace(const std::shared_ptr<CKeywordDatabase::Shared>& shared,
                             const std::stop_token& stop) {
    tParse = shared.get();
    if (shared->gate) {
        shared->gate({}, stop);
    }
    std::optional<CKeywordDatabase::Access> state = shared->state.Lock(stop);
    if (!state) {
        return 0;
    }
    auto& keywords = (*state)->keywords;
    if (std::find(keywords.begin(), keywords.end(), kAllComments) == keywords.end()) {
        keywords.emplace_back(kAllComments);
    }
    try {
        ReadProjects(*shared, **state, stop);
        ScanFiles(*shared, **state, stop);
    } catch (const std::exception&) {
        // Out of memory or the like: the parse ends with what it has.
    }
    (*state)->tree.SetCount(static_cast<std::int32_t>((*state)->tree.Entries().size()));
    return 0;
}

CKeywordDatabase::FileMap ReadProject(const CKeywordDatabase::Shared& shared,
                                      const std::vector<std::string>& keywords,
                                      const std::string& project) {
    CKeywordDatabase::FileMap files;
    auto sharedKeywords = std::make_shared<const std::vector<std::string>>(keywords);
    auto listed = shared.listedSources.find(project);
    if (listed != shared.listedSources.end()) {
        for (const std::string& source : listed->second) {
            std::string key = platform::AsciiLower(source);
            // A spelling the same as the key is not stored twice.
            std::string spelling = source == key ? std::string() : source;
            files.try_emplace(key, key, sharedKeywords, std::move(spelling));
        }
        return files;
    }
    try {
        CProjectReader reader;
        reader.SetExtensions(shared.extensions);
        reader.SetPath(project);
        reader.Run();
        if (reader.Count() == 0) {
            throw CQuillNoElements();
        }
        reader.Walk([&](const auto& entry) {
            const std::string& spelling = reader.SourceSpelling(entry.first);
            files.try_emplace(entry.second, entry.second, sharedKeywords,
                              spelling == entry.second ? std::string() : spelling);
        });
    } catch (const CQuillException&) {
        // A project without readable sources stays, with what it has.
    }
    return files;
}

void ReadProjects(CKeywordDatabase::Shared& shared, CKeywordDatabase::State& state,
                  const std::stop_token& stop) {
    // All project files are read before any source file is scanned; they are
    // independent, so they are read side by side and entered in list order.
    const std::vector<std::string>& projects = shared.projects;
    std::vector<CKeywordDatabase::FileMap> maps(projects.size());
    std::vector<char> read(projects.size(), 0);
    ParallelFor(projects.size(), platform::UsableCores(), stop, [&](std::size_t i) {
        tParse = &shared;
        maps[i] = ReadProject(shared, state.keywords, projects[i]);
        read[i] = 1;
        shared.filesTotal += maps[i].size();
        ++shared.projectsRead;
    });
    for (std::size_t i = 0; i < projects.size(); ++i) {
        if (read[i] != 0) {
            state.tree.Entries().try_emplace(platform::AsciiLower(projects[i]), std::move(maps[i]));
        }
    }
    state.tree.SetCount(static_cast<std::int32_t>(state.tree.Entries().size()));
}

// Frees the tree's results on every core: a large tree takes long to free
// on one.
void ClearTree(CKeywordDatabase::Tree& tree) {
    std::vector<CSourceScanner*> scanners;
    for (auto& [project, files] : tree.Entries()) {
        for (auto& [path, scanner] : files) {
            scanners.push_back(&scanner);
        }
    }
    constexpr std::size_t kPerTask = 256;
    ParallelFor((scanners.size() + kPerTask - 1) / kPerTask, platform::UsableCores(), {},
                [&](std::size_t task) {
                    const std::size_t end = std::min(scanners.size(), (task + 1) * kPerTask);
                    for (std::size_t i = task * kPerTask; i < end; ++i) {
                        scanners[i]->Entries().clear();
                    }
                });
    tree.Entries().clear();
}

void ScanFiles(CKeywordDatabase::Shared& shared, CKeywordDatabase::State& state,
               const std::stop_token& stop) {
    std::vector<CSourceScanner*> scanners;
    for (auto& [project, files] : state.tree.Entries()) {
        for (auto& [path, scanner] : files) {
            scanners.push_back(&scanner);
        }
    }
    shared.filesTotal = scanners.size();

    // The scanners are independent, so the parse thread shares them out to
    // helpers, one per usable core, and waits; the lock stays with the
    // parse thread throughout.
    std::atomic<std::size_t> next{0};
    auto work = [&](const std::stop_token& ownStop) -> std::uint32_t {
        tParse = &shared;
        ScanBuffers buffers;  // a parse reads thousands of files
        for (;;) {
            if (stop.stop_requested() || ownStop.stop_requested()) {
                return 0;
            }
            std::size_t i = next.fetch_add(1);
            if (i >= scanners.size()) {
                return 0;
            }
            if (shared.gate) {
                shared.gate(scanners[i]->Path(), stop);
                if (stop.stop_requested()) {
                    return 0;
                }
            }
            try {
                scanners[i]->Run(buffers);
            } catch (const std::exception&) {
                // Not an engine failure (out of memory): the file stays empty.
            }
            if (!scanners[i]->Readable()) {
                ++shared.filesUnreadable;
            }
            ++shared.filesScanned;
        }
    };
    const std::size_t helpers =
        std::min<std::size_t>(platform::UsableCores() - 1, scanners.size() / 16);
    std::vector<platform::Thread> pool;
    pool.reserve(helpers);
    for (std::size_t i = 0; i < helpers; ++i) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work(std::stop_token());
    for (platform::Thread& helper : pool) {
        helper.Join();
    }
}

}  // namespace

CKeywordDatabase::CKeywordDatabase(std::vector<std::string> projects,
                                   std::vector<std::string> keywords)
    : shared_(std::make_shared<Shared>(std::move(projects), std::move(keywords))) {}

CKeywordDatabase::~CKeywordDatabase() {
    platform::Thread thread = TakeThread();
    thread.RequestStop();
    if (OnParseThread()) {
        // Discarded from inside its own parse: that thread cannot be
        // waited for here; it sees the stop and ends with the shared state.
        shared_->orphan = std::move(thread);
        return;
    }
    thread.Join();
    auto state = Lock();
    ClearTree(state->tree);
}

platform::Thread CKeywordDatabase::TakeThread() {
    std::lock_guard guard(threadMutex_);
    return std::move(thread_);
}

bool CKeywordDatabase::OnParseThread() const {
    return tParse == shared_.get();
}

void CKeywordDatabase::SetParseGate(ParseGate gate) {
    shared_->gate = std::move(gate);
}

void CKeywordDatabase::SetExtensions(std::vector<std::string> extensions) {
    shared_->extensions = std::move(extensions);
}

void CKeywordDatabase::SetProjectSources(const std::string& project,
                                         std::vector<std::string> sources) {
    shared_->listedSources[project] = std::move(sources);
}

CKeywordDatabase::Access CKeywordDatabase::Lock() {
    return shared_->state.Lock();
}

std::optional<CKeywordDatabase::Access> CKeywordDatabase::Lock(const std::stop_token& stop) {
    return shared_->state.Lock(stop);
}

void CKeywordDatabase::Clear() {
    if (!OnParseThread()) {
        // A running parse ends first (it is not stopped), so that two
        // parses never run at once.
        platform::Thread previous = TakeThread();
        previous.Join();
    }
    auto state = Lock();
    ClearTree(state->tree);
    state->tree.SetCount(0);
    shared_->projectsRead = 0;
    shared_->filesScanned = 0;
    shared_->filesTotal = 0;
    shared_->filesUnreadable = 0;
}

std::int32_t CKeywordDatabase::Execute() {
    std::lock_guard guard(threadMutex_);
    // Another Run may have started a parse since Clear: it ends first.
    thread_.Join();
    try {
        thread_ = platform::Thread([shared = shared_](const std::stop_token& stop) {
            return ParseWorkspace(shared, stop);
        });
    } catch (const std::system_error&) {
        return 0;
    }
    threadId_ = thread_.Handle().Id();
    return 1;
}

platform::ThreadHandle CKeywordDatabase::RunParse() {
    Run();
    return ParseThread();
}

platform::ThreadHandle CKeywordDatabase::ParseThread() const {
    std::lock_guard guard(threadMutex_);
    return thread_.Handle();
}

void CKeywordDatabase::Stop() {
    platform::ThreadHandle handle = ParseThread();
    handle.RequestStop();
    if (!OnParseThread()) {
        handle.Wait(platform::kInfinite);
    }
}

const std::vector<std::string>& CKeywordDatabase::ProjectSpellings() const {
    return shared_->projects;
}

ParseProgress CKeywordDatabase::Progress() const {
    return ParseProgress{shared_->projectsRead.load(), shared_->projects.size(),
                         shared_->filesScanned.load(), shared_->filesTotal.load(),
                         shared_->filesUnreadable.load()};
}

void CKeywordDatabase::ReparseFile(const std::string& projectPath, const std::string& filePath) {
    auto state = Lock();
    Tree& tree = state->tree;
    if (tree.Entries().empty()) {
        throw CQuillNoElements();
    }
    FileMap& files = tree.Find(projectPath)->second;
    auto file = files.find(platform::AsciiLower(filePath));
    if (file == files.end()) {
        throw CQuillNoElements();
    }
    file->second.Run();
}

}  // namespace qm::engine
