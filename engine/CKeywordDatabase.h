#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/CParseTask.h"
#include "engine/CResultMap.h"
#include "engine/CSourceScanner.h"
#include "platform/thread/CriticalSection.h"
#include "platform/thread/Thread.h"

namespace qm::engine {

// How far a parse has come; read without the lock.
struct ParseProgress {
    std::size_t projectsRead = 0;
    std::size_t projectsTotal = 0;
    std::size_t filesScanned = 0;
    std::size_t filesTotal = 0;
};

// The findings of the open workspace: project file path to source file path
// to scanner, all paths lower-case full paths. Filled by a background parse
// thread that holds the lock for the whole parse; the tree is reachable only
// while the lock is held.
class CKeywordDatabase : public CParseTask {
public:
    using FileMap = std::map<std::string, CSourceScanner>;
    using Tree = CResultMap<std::map<std::string, FileMap>>;

    struct State {
        Tree tree;
        // The configured keywords; the first parse appends "// ".
        std::vector<std::string> keywords;
    };
    using Access = platform::Guarded<State>::Locked;

    CKeywordDatabase(std::vector<std::string> projects, std::vector<std::string> keywords);
    ~CKeywordDatabase() override;
    CKeywordDatabase(const CKeywordDatabase&) = delete;
    CKeywordDatabase& operator=(const CKeywordDatabase&) = delete;

    // Run: empties the database (waiting for a running parse to end) and
    // starts a new parse thread, whose handle it returns.
    platform::ThreadHandle RunParse();
    platform::ThreadHandle ParseThread() const;

    // Asks a running parse to stop after the file it is scanning and waits
    // for the thread to leave; the lock is free afterwards and the tree
    // holds what was parsed so far.
    void Stop();

    // Re-scans one file of one project under the lock. Throws
    // CQuillNoElements for an empty database or an unknown project or file.
    void ReparseFile(const std::string& projectPath, const std::string& filePath);

    // Holds the lock for as long as the result lives.
    Access Lock() { return state_.Lock(); }

    const std::vector<std::string>& Projects() const { return projects_; }
    ParseProgress Progress() const;

protected:
    void Clear() override;
    // Starts the parse thread; 1 when it runs, 0 when it could not start.
    std::int32_t Execute() override;

private:
    std::uint32_t ParseWorkspace(const std::stop_token& stop);
    void ReadProjects(State& state, const std::stop_token& stop);
    void ScanFiles(State& state, const std::stop_token& stop);

    const std::vector<std::string> projects_;
    platform::Guarded<State> state_;

    mutable std::mutex threadMutex_;  // guards the two fields below
    std::uint32_t threadId_ = 0;
    platform::Thread thread_;

    std::atomic<std::size_t> projectsRead_{0};
    std::atomic<std::size_t> filesScanned_{0};
    std::atomic<std::size_t> filesTotal_{0};
};

}  // namespace qm::engine
