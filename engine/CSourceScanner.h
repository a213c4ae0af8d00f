#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/CKeywordResults.h"
#include "engine/CParseTask.h"
#include "engine/CResultMap.h"

namespace qm::engine {

class SourceText;
struct ScanBuffers;

// The keyword that matches every "// " comment; its results supply the
// continuation lines of findings and are never printed.
inline constexpr std::string_view kAllComments = "// ";

// One source file's findings: keyword to its results.
class CSourceScanner : public CParseTask,
                       public CResultMap<std::map<std::string, CKeywordResults>> {
public:
    // `path` is the lower-case key; `spelling` the same path as the project
    // file names it, which is what is opened (empty: `path`).
    CSourceScanner(std::string path, std::vector<std::string> keywords, std::string spelling = {})
        : CSourceScanner(std::move(path),
                         std::make_shared<const std::vector<std::string>>(std::move(keywords)),
                         std::move(spelling)) {}
    // The same with a keyword list shared by many scanners (a parse makes
    // one for thousands of files).
    CSourceScanner(std::string path, std::shared_ptr<const std::vector<std::string>> keywords,
                   std::string spelling = {})
        : CParseTask(std::move(path)),
          keywords_(std::move(keywords)),
          spelling_(std::move(spelling)) {
        if (spelling_ == Path()) {
            std::string().swap(spelling_);  // the same path once, and its room given back
        }
    }

    const std::vector<std::string>& Keywords() const { return *keywords_; }
    // The file as the last scan found it on disk: paths are keyed in lower
    // case, but on a case-sensitive file system only this spelling opens.
    // The key path when the file was not read from disk.
    const std::string& DisplayPath() const { return diskPath_.empty() ? Path() : diskPath_; }
    // The path as the project names it (what is opened).
    const std::string& Spelling() const { return spelling_.empty() ? Path() : spelling_; }
    // False when the last run could not open or read the file; OpenError
    // then holds the errno value.
    bool Readable() const { return openError_ == 0; }
    int OpenError() const { return openError_; }

    // The keyword's results with every text extended by the comment lines
    // that directly follow it (as the listing extends them, through
    // ContinuationLines); the stored results stay as they are.
    // Throws CQuillNoElements without results for the keyword or for "// ".
    CKeywordResults MergeContinuation(const std::string& keyword);

    // Scans a whole text already read, as Execute scans a file window by
    // window.
    std::int32_t ScanText(const SourceText& text);
    // Run with `buffers` to read and scan the file in: a thread that scans
    // many files reuses one.
    std::int32_t Run(ScanBuffers& buffers);
    using CParseTask::Run;

protected:
    void Clear() override { ClearResults(); }
    std::int32_t Execute() override;

private:
    // The scan of the windows of the file open in `buffers.reader`, or of
    // `whole` when given.
    std::int32_t Scan(ScanBuffers& buffers, const SourceText* whole);
    // Scan's work; the results hold what it found when it throws.
    std::int32_t ScanInto(ScanBuffers& buffers, const SourceText* whole);

    std::shared_ptr<const std::vector<std::string>> keywords_;
    std::string spelling_;
    std::string diskPath_;
    int openError_ = 0;
    ScanBuffers* buffers_ = nullptr;  // for the run in progress; null: its own
};

}  // namespace qm::engine
