#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/FindingListing.h"
#include "engine/IOutputSink.h"
#include "platform/thread/Thread.h"

namespace qm::engine {

// Collects findings from the database (one keyword or all, one project or
// all), orders them by the sort keys and prints one line per finding, on
// its own thread, into `sink`.
class COutputJob {
public:
    // Empty `keyword`: all keywords. Empty `project`: all projects,
    // otherwise the lower-case full path of one project file.
    COutputJob(std::shared_ptr<IOutputSink> sink, std::shared_ptr<CKeywordDatabase> database,
               std::string keyword, std::string project);
    ~COutputJob();
    COutputJob(const COutputJob&) = delete;
    COutputJob& operator=(const COutputJob&) = delete;

    // Starts the output thread once; later calls return the same handle.
    platform::ThreadHandle Start();
    void AddSortKey(FindingColumn column);
    // Stops a running output thread, then drops the findings and sort keys.
    void Reset();
    // The line form (set before Start); the Output window's by default.
    void SetFormat(FindingListing::Format format) { format_ = format; }
    // Project key to name, for the forms that name projects.
    void SetProjectNames(std::map<std::string, std::string> names) {
        projectNames_ = std::move(names);
    }

    // The output thread's work, run on the calling thread: collect, sort,
    // print. Returns the number of lines printed; nothing is printed when
    // `stop` is requested while the database is still locked by a parse.
    std::size_t Print(const std::stop_token& stop = {});

    // What one print works from: a copy of the job's settings, shared with
    // the output thread, so the thread never uses the job itself.
    struct Request {
        std::shared_ptr<IOutputSink> sink;
        std::shared_ptr<CKeywordDatabase> database;
        std::vector<FindingColumn> sortKeys;
        std::string keyword;
        std::string project;
        FindingListing::Format format;
        std::map<std::string, std::string> projectNames;
    };

private:
    std::shared_ptr<const Request> MakeRequest() const;
    void StopThread();

    std::shared_ptr<IOutputSink> sink_;
    std::vector<FindingColumn> sortKeys_;
    std::shared_ptr<CKeywordDatabase> database_;
    std::mutex threadMutex_;  // guards thread_
    platform::Thread thread_;
    std::string keyword_;
    std::string project_;
    FindingListing::Format format_ = FindingListing::Format::Msvc;
    std::map<std::string, std::string> projectNames_;
};

}  // namespace qm::engine
