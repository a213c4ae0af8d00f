#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/CKeywordDatabase.h"
#include "host/api/IApplication.h"
#include "options/settings/SettingsStore.h"
#include "platform/thread/Thread.h"

namespace qm::addin {

// The findings database the commands share: absent until a command needs
// it, parsed on its own thread, discarded when the workspace or the settings
// change. A discard never frees a database someone still holds: holders get
// shared ownership, and a running parse is stopped first. Any thread may
// call it.
class WorkspaceDatabase {
public:
    WorkspaceDatabase() = default;
    ~WorkspaceDatabase() { Discard(); }
    WorkspaceDatabase(const WorkspaceDatabase&) = delete;
    WorkspaceDatabase& operator=(const WorkspaceDatabase&) = delete;

    // Lists the workspace's projects through the IDE, creates the database
    // with the stored keywords when there is none, and starts a parse.
    void StartWorkspaceParse(host::IApplication* application, options::SettingsStore& settings);
    // How a parse is started: by default the database's own run. A test
    // holds the parse at a gate with a starter of its own.
    using ParseStarter = std::function<platform::ThreadHandle(engine::CKeywordDatabase&)>;
    void SetParseStarter(ParseStarter starter);
    // Stops a running parse and forgets the database.
    void Discard();

    bool ParseStarted() const;
    std::shared_ptr<engine::CKeywordDatabase> Database() const;
    platform::ThreadHandle ParseThread() const;
    std::vector<std::string> ProjectPaths() const;

private:
    mutable std::mutex mutex_;  // guards the fields below
    bool parseStarted_ = false;
    std::shared_ptr<engine::CKeywordDatabase> database_;
    platform::ThreadHandle parseThread_;
    std::vector<std::string> projectPaths_;
    ParseStarter starter_;
};

}  // namespace qm::addin
