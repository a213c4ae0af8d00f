#pragma once

#include <string>

#include "engine/CParseTask.h"
#include "engine/CResultMap.h"
#include "engine/LineTextMap.h"

namespace qm::engine {

// One keyword's findings in one source file: line number to captured text.
class CKeywordResults : public CParseTask, public CResultMap<LineTextMap> {
public:
    CKeywordResults(std::string path, std::string keyword)
        : CParseTask(std::move(path)), keyword_(std::move(keyword)) {}

    const std::string& Keyword() const { return keyword_; }
    std::string_view TextOf(const LineTextMap::Entry& entry) const { return Entries().Text(entry); }

    bool operator==(const CKeywordResults& other) const {
        return Path() == other.Path() && keyword_ == other.keyword_ && Count() == other.Count() &&
               Entries() == other.Entries();
    }

protected:
    void Clear() override { ClearResults(); }
    // Scans the file for this keyword alone.
    std::int32_t Execute() override;

private:
    std::string keyword_;
};

}  // namespace qm::engine
