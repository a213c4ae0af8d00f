#include "engine/COutputJob.h"

#include <algorithm>

#include "engine/CKeywordDatabase.h"
#include "engine/CQuillException.h"
#include "host/api/IApplication.h"
#include "platform/text/Encoding.h"

namespace qm::engine {

namespace {

void Emit(const COutputJob::Request& request, CSourceScanner& scanner, const std::string& keyword,
          std::vector<CFinding>& findings) {
    try {
        CKeywordResults merged = scanner.MergeContinuation(keyword);
        if (merged.Count() == 0) {
            return;
        }
        merged.Walk([&](const LineTextMap::Entry& entry) {
            findings.emplace_back(entry.line, scanner.DisplayPath(), merged.Keyword(),
                                  std::string(merged.TextOf(entry)), request.sortKeys);
        });
    } catch (const CQuillException&) {
        // This keyword ends here.
    }
}

void CollectFile(const COutputJob::Request& request, CSourceScanner& scanner,
                 std::vector<CFinding>& findings) {
    try {
        if (!request.keyword.empty()) {
            scanner.Find(request.keyword);
            if (request.keyword != kAllComments) {
                Emit(request, scanner, request.keyword, findings);
            }
            return;
        }
        scanner.Walk([&](auto& entry) {
            if (entry.first != kAllComments) {
                Emit(request, scanner, entry.first, findings);
            }
        });
    } catch (const CQuillException&) {
        // This file gives no more; the next one follows.
    }
}

// False when `stop` came while the database was still locked.
bool Collect(const COutputJob::Request& request, const std::stop_token& stop,
             std::vector<CFinding>& findings) {
    std::optional<CKeywordDatabase::Access> state = request.database->Lock(stop);
    if (!state) {
        return false;
    }
    auto& tree = (*state)->tree;
    auto collectProject = [&](CKeywordDatabase::FileMap& files) {
        for (auto& [path, scanner] : files) {
            CollectFile(request, scanner, findings);
        }
    };
    try {
        if (!request.project.empty()) {
            collectProject(tree.Find(request.project)->second);
        } else {
            tree.Walk([&](auto& project) { collectProject(project.second); });
        }
    } catch (const CQuillException&) {
        // What was collected so far is printed.
    }
    return true;
}

std::size_t PrintRequest(const COutputJob::Request& request, const std::stop_token& stop) {
    std::vector<CFinding> findings;
    if (request.database && !Collect(request, stop, findings)) {
        return 0;
    }
    if (findings.size() >= 2) {
        // Stable, so findings equal under every key keep the order they
        // were collected in (project, file, keyword, line) run after run.
        std::stable_sort(findings.begin(), findings.end(),
                         [](const CFinding& a, const CFinding& b) { return a.Less(b); });
    }
    std::size_t printed = 0;
    for (const CFinding& finding : findings) {
        if (stop.stop_requested() || !request.application) {
            break;
        }
        request.application->PrintToOutputWindow(platform::NarrowToUtf16(finding.Format()));
        ++printed;
    }
    return printed;
}

}  // namespace

COutputJob::COutputJob(std::shared_ptr<host::IApplication> application,
                       std::shared_ptr<CKeywordDatabase> database, std::string keyword,
                       std::string project)
    : application_(std::move(application)),
      database_(std::move(database)),
      keyword_(std::move(keyword)),
      project_(std::move(project)) {}

COutputJob::~COutputJob() {
    // Called from the output thread itself (a print that discards the job),
    // the join becomes a detach; the thread holds its own request.
    StopThread();
}

void COutputJob::SetApplication(std::shared_ptr<host::IApplication> application) {
    application_ = std::move(application);
}

void COutputJob::SetDatabase(std::shared_ptr<CKeywordDatabase> database) {
    database_ = std::move(database);
}

void COutputJob::AddSortKey(FindingColumn column) {
    sortKeys_.push_back(column);
}
void COutputJob::SetKeyword(std::string keyword) {
    keyword_ = std::move(keyword);
}
void COutputJob::SetProject(std::string project) {
    project_ = std::move(project);
}

void COutputJob::Reset() {
    StopThread();
    sortKeys_.clear();
}

void COutputJob::StopThread() {
    platform::Thread thread;
    {
        // Waits for a Start that is still storing the thread.
        std::lock_guard guard(threadMutex_);
        thread = std::move(thread_);
    }
    thread.RequestStop();
    thread.Join();
}

std::shared_ptr<const COutputJob::Request> COutputJob::MakeRequest() const {
    return std::make_shared<const Request>(
        Request{application_, database_, sortKeys_, keyword_, project_});
}

platform::ThreadHandle COutputJob::Start() {
    std::lock_guard guard(threadMutex_);
    if (!thread_.Joinable()) {
        thread_ = platform::Thread([request = MakeRequest()](const std::stop_token& stop) {
            PrintRequest(*request, stop);
            return 0u;
        });
    }
    return thread_.Handle();
}

std::size_t COutputJob::Print(const std::stop_token& stop) {
    return PrintRequest(*MakeRequest(), stop);
}

}  // namespace qm::engine
