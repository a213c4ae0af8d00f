/*
 * Lists the workspace's projects, creates the shared keyword database when there is none, and
 * starts its parse. One mutex guards the fields but is released around starting and stopping a
 * parse, so the getters need not wait for either. Those steps work on a local shared pointer,
 * which keeps the database alive if another thread drops it meanwhile.
 */
#include "addin/WorkspaceDatabase.h"

#include "host/api/IProjects.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Variant.h"
#include "platform/fs/Path.h"
#include "platform/text/Encoding.h"

namespace qm::addin {

using namespace platform;

namespace {

constexpr char kKeywordPattern[] = "search\\search%d";

// The projects' lower-case full paths, in the workspace's order.
std::vector<std::string> ListProjects(host::IApplication* application) {
    // Stays empty when there is no application, no projects object, or no count to be had.
    std::vector<std::string> paths;
    if (application == nullptr) {
        return paths;
    }
    ComPtr<IDispatch> dispatch;
    application->Projects(dispatch.Put());
    auto projects = dispatch.As<host::IProjects>();
    std::int32_t count = 0;
    if (!projects || projects->Count(&count) != S_OK) {
        return paths;
    }
    // The collection counts from 1. An item that cannot be read is skipped, so with three projects
    // and a failing second one the list holds the first and third.
    for (std::int32_t i = 1; i <= count; ++i) {
        ComPtr<IDispatch> item;
        if (projects->Item(Variant(i), item.Put()) != S_OK) {
            continue;
        }
        std::u16string name;
        if (auto project = item.As<host::IGenericProject>();
            project && project->FullName(&name) == S_OK) {
            paths.push_back(AsciiLower(Utf16ToUtf8(name)));
        }
    }
    return paths;
}

}  // namespace

void WorkspaceDatabase::StartWorkspaceParse(host::IApplication* application,
                                            options::SettingsStore& settings) {
    std::vector<std::string> paths = ListProjects(application);
    std::shared_ptr<engine::CKeywordDatabase> database;
    ParseStarter starter;
    {
        std::lock_guard guard(mutex_);
        starter = starter_;
        projectPaths_ = paths;
        // An existing database is reused and the stored keywords are not read again; changed
        // keywords take effect only after a Discard.
        if (!database_) {
            std::vector<std::string> keywords = settings.GetList(kKeywordPattern);
            database_ = std::make_shared<engine::CKeywordDatabase>(paths, std::move(keywords));
        }
        parseStarted_ = true;
        database = database_;
    }
    // Outside the lock: a run first waits for a parse still running.
    ThreadHandle thread = starter ? starter(*database) : database->RunParse();
    // The lock was free while the parse started, so a Discard may have dropped or replaced the
    // database. Its thread is recorded only if the database is still the current one.
    std::lock_guard guard(mutex_);
    if (database_ == database) {
        parseThread_ = thread;
    }
}

void WorkspaceDatabase::SetParseStarter(ParseStarter starter) {
    std::lock_guard guard(mutex_);
    starter_ = std::move(starter);
}

void WorkspaceDatabase::Discard() {
    std::shared_ptr<engine::CKeywordDatabase> database;
    {
        std::lock_guard guard(mutex_);
        parseStarted_ = false;
        parseThread_ = ThreadHandle();
        // Moving the pointer out leaves the field empty under the lock, so a second Discard finds
        // nothing to stop.
        database = std::move(database_);
    }
    if (database) {
        database->Stop();
    }
}

bool WorkspaceDatabase::ParseStarted() const {
    std::lock_guard guard(mutex_);
    return parseStarted_;
}

std::shared_ptr<engine::CKeywordDatabase> WorkspaceDatabase::Database() const {
    std::lock_guard guard(mutex_);
    return database_;
}

ThreadHandle WorkspaceDatabase::ParseThread() const {
    std::lock_guard guard(mutex_);
    return parseThread_;
}

std::vector<std::string> WorkspaceDatabase::ProjectPaths() const {
    std::lock_guard guard(mutex_);
    return projectPaths_;
}

}  // namespace qm::addin
