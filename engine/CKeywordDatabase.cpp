#include "engine/CKeywordDatabase.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "engine/CProjectReader.h"
#include "engine/CQuillException.h"
#include "platform/fs/Path.h"

namespace qm::engine {

CKeywordDatabase::CKeywordDatabase(std::vector<std::string> projects,
                                   std::vector<std::string> keywords)
    : projects_(std::move(projects)), state_(State{Tree(), std::move(keywords)}) {}

CKeywordDatabase::~CKeywordDatabase() {
    Stop();
    std::lock_guard guard(threadMutex_);
    thread_.Join();
    auto state = Lock();
    state->tree.Entries().clear();
}

void CKeywordDatabase::Clear() {
    auto state = Lock();
    state->tree.Entries().clear();
    state->tree.SetCount(0);
    projectsRead_ = 0;
    filesScanned_ = 0;
    filesTotal_ = 0;
}

std::int32_t CKeywordDatabase::Execute() {
    std::lock_guard guard(threadMutex_);
    try {
        thread_ =
            platform::Thread([this](const std::stop_token& stop) { return ParseWorkspace(stop); });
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
    handle.Wait(platform::kInfinite);
}

ParseProgress CKeywordDatabase::Progress() const {
    return ParseProgress{projectsRead_.load(), projects_.size(), filesScanned_.load(),
                         filesTotal_.load()};
}

std::uint32_t CKeywordDatabase::ParseWorkspace(const std::stop_token& stop) {
    auto state = Lock();
    auto& keywords = state->keywords;
    if (std::find(keywords.begin(), keywords.end(), kAllComments) == keywords.end()) {
        keywords.emplace_back(kAllComments);
    }
    try {
        ReadProjects(*state, stop);
        ScanFiles(*state, stop);
    } catch (const std::exception&) {
        // Out of memory or the like: the parse ends with what it has.
    }
    state->tree.SetCount(static_cast<std::int32_t>(state->tree.Entries().size()));
    return 0;
}

void CKeywordDatabase::ReadProjects(State& state, const std::stop_token& stop) {
    // All project files are read before any source file is scanned.
    CProjectReader reader;
    for (const std::string& project : projects_) {
        if (stop.stop_requested()) {
            return;
        }
        FileMap files;
        try {
            reader.SetPath(project);
            reader.Run();
            if (reader.Count() == 0) {
                throw CQuillNoElements();
            }
            reader.Walk([&](const auto& entry) {
                files.try_emplace(entry.second, entry.second, state.keywords);
            });
        } catch (const CQuillException&) {
            // A project without readable sources stays, with what it has.
        }
        filesTotal_ += files.size();
        state.tree.Entries().try_emplace(project, std::move(files));
        state.tree.SetCount(static_cast<std::int32_t>(state.tree.Entries().size()));
        ++projectsRead_;
    }
}

void CKeywordDatabase::ScanFiles(State& state, const std::stop_token& stop) {
    std::vector<CSourceScanner*> scanners;
    for (auto& [project, files] : state.tree.Entries()) {
        for (auto& [path, scanner] : files) {
            scanners.push_back(&scanner);
        }
    }
    filesTotal_ = scanners.size();

    // The scanners are independent, so the parse thread shares them out to a
    // few helpers and waits; the lock stays with the parse thread throughout.
    std::atomic<std::size_t> next{0};
    auto work = [&](const std::stop_token& ownStop) -> std::uint32_t {
        for (;;) {
            if (stop.stop_requested() || ownStop.stop_requested()) {
                return 0;
            }
            std::size_t i = next.fetch_add(1);
            if (i >= scanners.size()) {
                return 0;
            }
            try {
                scanners[i]->Run();
            } catch (const std::exception&) {
                // Not an engine failure (out of memory): the file stays empty.
            }
            ++filesScanned_;
        }
    };
    const std::size_t hardware = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t helpers = std::min<std::size_t>({hardware - 1, 7, scanners.size() / 32});
    std::vector<platform::Thread> pool;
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
