/*
 * Interface of a job that prints findings: the setters and sort keys configure it, and Start
 * returns a thread handle.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/FindingColumn.h"
#include "platform/thread/Thread.h"

namespace qm::host {
// A declaration is enough here, since the type appears only inside a shared_ptr parameter.
class IApplication;
}

namespace qm::engine {

class CKeywordDatabase;

// One request to print findings into the host's Output window.
class IOutputJob {
public:
    // Lets a job be deleted through this interface.
    virtual ~IOutputJob() = default;
    virtual void SetApplication(std::shared_ptr<host::IApplication> application) = 0;
    virtual void SetDatabase(std::shared_ptr<CKeywordDatabase> database) = 0;
    virtual platform::ThreadHandle Start() = 0;
    virtual void AddSortKey(FindingColumn column) = 0;
    virtual void SetKeyword(std::string keyword) = 0;
    virtual void SetProject(std::string project) = 0;
    virtual void Reset() = 0;
};

}  // namespace qm::engine
