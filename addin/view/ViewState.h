#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/CKeywordDatabase.h"
#include "engine/COutputJob.h"
#include "host/api/IParseReport.h"
#include "platform/com/ComPtr.h"
#include "platform/thread/CriticalSection.h"
#include "platform/thread/Thread.h"
#include "platform/win/Window.h"

namespace qm::addin {

// What one View request's two threads work on. Both hold it, so neither
// outlives the database or the output job it uses, whoever discards them.
struct ViewRequest {
    std::shared_ptr<engine::CKeywordDatabase> database;
    platform::ThreadHandle parseThread;
    // Which of the parses started that one is (Fields::parseSerial).
    std::uint64_t parseSerial = 0;
    std::shared_ptr<engine::COutputJob> job;
    // The IDE told of the parse's end; null when it does not answer for it.
    platform::ComPtr<host::IParseReport> parseReport;
    // Read on the IDE's thread: the settings store has no lock.
    std::uint32_t parseTimeMs = 10000;
    std::uint32_t showTimeMs = 20000;
    // The IDE's main window, told when the request has ended.
    platform::HWND notify;
};

// The fields of Commands that the View threads share with the IDE's thread,
// reachable only under their lock. The IDE's thread alone starts and joins
// the threads; a thread only clears its own handle.
class ViewState {
public:
    struct Fields {
        std::vector<std::string> projectPaths;
        // Set only together with a present database.
        bool parseStarted = false;
        std::shared_ptr<engine::CKeywordDatabase> database;
        platform::ThreadHandle parseThread;
        // Counts the parses started, the latest last; the IDE was told of
        // the parse numbered reportedSerial (0: of none).
        std::uint64_t parseSerial = 0;
        std::uint64_t reportedSerial = 0;
        std::shared_ptr<engine::COutputJob> outputJob;
        // The request the two handles below belong to.
        std::shared_ptr<const ViewRequest> request;
        platform::ThreadHandle waitThread;
        platform::ThreadHandle watchdogThread;
    };
    using Locked = platform::Guarded<Fields>::Locked;
    using DatabaseFactory = std::function<std::shared_ptr<engine::CKeywordDatabase>(
        std::vector<std::string> projects, std::vector<std::string> keywords)>;

    ViewState() = default;
    ~ViewState() { Shutdown(); }
    ViewState(const ViewState&) = delete;
    ViewState& operator=(const ViewState&) = delete;

    Locked Lock() { return fields_.Lock(); }

    // How databases are made (the IDE's thread makes them): tests hold a
    // parse at a gate with a database of their own.
    void SetDatabaseFactory(DatabaseFactory factory) { factory_ = std::move(factory); }
    std::shared_ptr<engine::CKeywordDatabase> MakeDatabase(std::vector<std::string> projects,
                                                           std::vector<std::string> keywords) const;
    bool ParseStarted() { return Lock()->parseStarted; }
    std::shared_ptr<engine::CKeywordDatabase> Database() { return Lock()->database; }
    platform::ThreadHandle ParseThread() { return Lock()->parseThread; }

    // Clears parseStarted and drops the database; a thread still using it
    // keeps it alive until it is done. A running parse nobody else uses is
    // stopped on the way.
    void Discard();
    // As Discard, but only while the database is still `expected` (a newer
    // one stays).
    void DiscardIf(const engine::CKeywordDatabase* expected);

    // Makes `job` the output job and starts the request's wait thread, then
    // its watchdog; false when the wait thread cannot be created.
    bool StartView(const std::shared_ptr<const ViewRequest>& request);
    // Stops the View threads and deletes the output job (stopping its
    // thread), waiting for all three to leave.
    void StopView();
    // StopView, then Discard: nothing of the View runs afterwards.
    void Shutdown();

    // What the threads ask: the handles of `request`, empty once another
    // request took over or the thread cleared it.
    platform::ThreadHandle WaitThreadOf(const ViewRequest& request);
    void ClearWaitThread(const ViewRequest& request);
    void ClearWatchdogThread(const ViewRequest& request);
    // Whether the IDE is still to be told of the request's parse, which is
    // the latest started; true once a parse (it counts as told from here on).
    bool ClaimParseReport(const ViewRequest& request);
    // Whether the request's parse is still the latest started.
    bool IsLatestParse(const ViewRequest& request);

    // The current request's threads, for whoever must wait for them; empty
    // when the last View started none.
    platform::ThreadHandle WaitThread() const { return wait_.Handle(); }
    platform::ThreadHandle WatchdogThread() const { return watchdog_.Handle(); }

private:
    platform::Guarded<Fields> fields_;
    // The IDE's thread alone touches these three.
    DatabaseFactory factory_;
    platform::Thread wait_;
    platform::Thread watchdog_;
};

}  // namespace qm::addin
