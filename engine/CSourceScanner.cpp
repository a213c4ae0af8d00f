#include "engine/CSourceScanner.h"

#include "engine/CBlockCommentScanner.h"
#include "engine/CQuillException.h"
#include "engine/SourceText.h"
#include "engine/TextScan.h"

namespace qm::engine {

namespace {
// One buffer per thread: files are read whole, and a parse reads thousands.
SourceText& ThreadText() {
    thread_local SourceText text;
    return text;
}
}  // namespace

std::int32_t CKeywordResults::Execute() {
    SourceText& text = ThreadText();
    if (!text.Load(Path())) {
        throw CQuillFileWork();
    }
    ScanKeyword(text, keyword_, Entries());
    SetCount(static_cast<std::int32_t>(Entries().size()));
    return Count();
}

std::int32_t CBlockCommentScanner::Execute() {
    SourceText& text = ThreadText();
    if (!text.Load(Path())) {
        throw CQuillFileWork();
    }
    return ScanText(text);
}

std::int32_t CBlockCommentScanner::ScanText(const SourceText& text) {
    ClearResults();
    SetCount(ScanBlockComments(text, Entries()));
    return Count();
}

std::int32_t CSourceScanner::Execute() {
    SourceText& text = ThreadText();
    diskPath_.clear();
    openError_ = 0;
    if (!text.Load(spelling_.empty() ? Path() : spelling_, &openError_)) {
        throw CQuillFileWork();
    }
    std::int32_t matches = ScanText(text);
    if (text.DiskPath() != Path()) {
        diskPath_ = text.DiskPath();
    }
    return matches;
}

std::int32_t CSourceScanner::ScanText(const SourceText& text) {
    ClearResults();
    std::int32_t matches = 0;
    for (const std::string& keyword : keywords_) {
        if (Entries().contains(keyword)) {
            // Listed twice: the first results stay, the matches still count.
            LineTextMap ignored;
            matches += ScanKeyword(text, keyword, ignored);
            continue;
        }
        CKeywordResults results(Path(), keyword);
        matches += ScanKeyword(text, keyword, results.Entries());
        if (keyword == kAllComments) {
            CBlockCommentScanner blocks(Path());
            blocks.ScanText(text);
            results.Entries().MergeAbsent(blocks.Entries());
        }
        results.Entries().ShrinkToFit();
        results.SetCount(static_cast<std::int32_t>(results.Entries().size()));
        Entries().emplace(keyword, std::move(results));
    }
    SetCount(matches);
    return matches;
}

CKeywordResults CSourceScanner::MergeContinuation(const std::string& keyword) {
    const CKeywordResults& own = Find(keyword)->second;
    const CKeywordResults& comments = Find(std::string(kAllComments))->second;
    const LineTextMap& all = comments.Entries();

    CKeywordResults merged(own.Path(), own.Keyword());
    std::string text;
    for (const LineTextMap::Entry& entry : own.Entries()) {
        text.assign(own.TextOf(entry));
        auto next = all.find(entry.line);
        if (next != all.end()) {
            // Comment lines that directly follow, "// " or block lines alike.
            for (++next; next != all.end() && next->line == (next - 1)->line + 1; ++next) {
                text.append(all.Text(*next));
            }
        }
        merged.Entries().Insert(entry.line, text);
    }
    merged.SetCount(own.Count());
    return merged;
}

}  // namespace qm::engine
