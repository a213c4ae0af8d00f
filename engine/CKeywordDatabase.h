#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>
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
    // Sources the projects list that could not be read.
    std::size_t filesUnreadable = 0;
};

// Called by the parse threads: with an empty name when a parse thread
// starts (before it takes the lock), then with each source file's path
// before that file is scanned. Tests hold a parse at a chosen point with
// it; the token is the parse's stop request.
using ParseGate = std::function<void(std::string_view file, const std::stop_token& stop)>;

// The findings of the open workspace: project file path to source file path
// to scanner, all keys lower-case full paths. Filled by a background parse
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

    // `projects`: the project files' full paths, spelled as the host gives
    // them (they are opened that way and keyed in lower case). An empty
    // keyword would match every line and is left out.
    CKeywordDatabase(std::vector<std::string> projects, std::vector<std::string> keywords);
    ~CKeywordDatabase() override;
    CKeywordDatabase(const CKeywordDatabase&) = delete;
    CKeywordDatabase& operator=(const CKeywordDatabase&) = delete;

    // Run: waits for a running parse to end, empties the database and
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
    Access Lock();
    // The same, unless `stop` is requested while the lock is still held
    // by someone else.
    std::optional<Access> Lock(const std::stop_token& stop);

    ParseProgress Progress() const;
    // The project files as given (the tree keys them in lower case).
    const std::vector<std::string>& ProjectSpellings() const;

    // Set before RunParse; see ParseGate.
    void SetParseGate(ParseGate gate);
    // The source extensions the project files are read for (set before
    // RunParse); empty: the six default ones.
    void SetExtensions(std::vector<std::string> extensions);
    // Gives the sources of a project that has no project file (a folder
    // scanned as a workspace): its full paths, spelled as on disk. Set
    // before RunParse; `project` is one of the projects as given.
    void SetProjectSources(const std::string& project, std::vector<std::string> sources);

    // What the parse threads use. They hold it by shared ownership, so a
    // parse stopped by a discard never touches a freed database.
    struct Shared;

protected:
    void Clear() override;
    // Starts the parse thread; 1 when it runs, 0 when it could not start.
    std::int32_t Execute() override;

private:
    platform::Thread TakeThread();
    bool OnParseThread() const;

    std::shared_ptr<Shared> shared_;

    mutable std::mutex threadMutex_;  // guards the two fields below
    std::uint32_t threadId_ = 0;
    platform::Thread thread_;
};

}  // namespace qm::engine
