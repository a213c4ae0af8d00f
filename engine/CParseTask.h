#pragma once

#include <cstdint>
#include <string>

namespace qm::engine {

// The base of every engine object: bound to one file, run as "empty the
// results, then do the work".
class CParseTask {
public:
    explicit CParseTask(std::string path = {}) : path_(std::move(path)) {}
    virtual ~CParseTask() = default;
    CParseTask(const CParseTask&) = default;
    CParseTask& operator=(const CParseTask&) = default;

    // Clear, then Execute; an engine exception from Execute is dropped and
    // the result is 0.
    virtual std::int32_t Run();

    const std::string& Path() const { return path_; }

protected:
    virtual void Clear() = 0;
    virtual std::int32_t Execute() = 0;

    void SetTaskPath(std::string path) { path_ = std::move(path); }

private:
    std::string path_;
};

}  // namespace qm::engine
