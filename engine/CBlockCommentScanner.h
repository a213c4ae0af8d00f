#pragma once

#include "engine/CParseTask.h"
#include "engine/CResultMap.h"
#include "engine/LineTextMap.h"

namespace qm::engine {

class SourceText;

// The lines of a file's block comments, line number to comment text.
class CBlockCommentScanner : public CParseTask, public CResultMap<LineTextMap> {
public:
    explicit CBlockCommentScanner(std::string path) : CParseTask(std::move(path)) {}

    // Scans text already read (the source scanner reads a file once for
    // both of its passes).
    std::int32_t ScanText(const SourceText& text);

protected:
    void Clear() override { ClearResults(); }
    std::int32_t Execute() override;
};

}  // namespace qm::engine
