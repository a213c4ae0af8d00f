#include "engine/COutputJob.h"

#include <algorithm>

#include "engine/CKeywordDatabase.h"
#include "engine/CQuillException.h"
#include "host/api/IApplication.h"
#include "platform/text/Encoding.h"

namespace qm::engine {

COutputJob::COutputJob(std::shared_ptr<host::IApplication> application,
                       std::shared_ptr<CKeywordDatabase> database, std::string keyword,
                       std::string project)
    : application_(std::move(application)),
      database_(std::move(database)),
      keyword_(std::move(keyword)),
      project_(std::move(project)) {}

COutputJob::~COutputJob() {
    // The thread goes before the findings it works on.
    StopThread();
    Reset();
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
    findings_.clear();
    sortKeys_.clear();
}

void COutputJob::StopThread() {
    thread_.RequestStop();
    thread_.Join();
}

platform::ThreadHandle COutputJob::Start() {
    if (!thread_.Joinable()) {
        thread_ = platform::Thread([this](const std::stop_token& stop) {
            Print(stop);
            return 0u;
        });
    }
    return thread_.Handle();
}

std::size_t COutputJob::Print(const std::stop_token& stop) {
    findings_.clear();
    if (database_) {
        Collect();
    }
    if (findings_.size() >= 2) {
        // Stable, so findings equal under every key keep the order they
        // were collected in (project, file, keyword, line) run after run.
        std::stable_sort(findings_.begin(), findings_.end(),
                         [](const CFinding& a, const CFinding& b) { return a.Less(b); });
    }
    std::size_t printed = 0;
    for (const CFinding& finding : findings_) {
        if (stop.stop_requested() || !application_) {
            break;
        }
        application_->PrintToOutputWindow(platform::NarrowToUtf16(finding.Format()));
        ++printed;
    }
    return printed;
}

void COutputJob::Collect() {
    auto state = database_->Lock();
    auto& tree = state->tree;
    auto collectProject = [&](CKeywordDatabase::FileMap& files) {
        for (auto& [path, scanner] : files) {
            CollectFile(scanner);
        }
    };
    try {
        if (!project_.empty()) {
            collectProject(tree.Find(project_)->second);
        } else {
            tree.Walk([&](auto& project) { collectProject(project.second); });
        }
    } catch (const CQuillException&) {
        // What was collected so far is printed.
    }
}

void COutputJob::CollectFile(CSourceScanner& scanner) {
    try {
        if (!keyword_.empty()) {
            scanner.Find(keyword_);
            if (keyword_ != kAllComments) {
                Emit(scanner, keyword_);
            }
            return;
        }
        scanner.Walk([&](auto& entry) {
            if (entry.first != kAllComments) {
                Emit(scanner, entry.first);
            }
        });
    } catch (const CQuillException&) {
        // This file gives no more; the next one follows.
    }
}

void COutputJob::Emit(CSourceScanner& scanner, const std::string& keyword) {
    try {
        CKeywordResults merged = scanner.MergeContinuation(keyword);
        if (merged.Count() == 0) {
            return;
        }
        merged.Walk([&](const LineTextMap::Entry& entry) {
            findings_.emplace_back(entry.line, scanner.DisplayPath(), merged.Keyword(),
                                   std::string(merged.TextOf(entry)), sortKeys_);
        });
    } catch (const CQuillException&) {
        // This keyword ends here.
    }
}

}  // namespace qm::engine
