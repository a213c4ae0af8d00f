#include "engine/CSourceScanner.h"

#include <algorithm>

#include "engine/CBlockCommentScanner.h"
#include "engine/CQuillException.h"
#include "engine/ContinuationLines.h"
#include "engine/SourceText.h"
#include "engine/TextScan.h"

namespace qm::engine {

std::int32_t CKeywordResults::Execute() {
    SourceText text;
    if (!text.Load(Path())) {
        throw CQuillFileWork();
    }
    ScanKeyword(text, keyword_, Entries());
    SetCount(static_cast<std::int32_t>(Entries().size()));
    return Count();
}

std::int32_t CBlockCommentScanner::Execute() {
    SourceText text;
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

std::int32_t CSourceScanner::Run(SourceText& buffer) {
    buffer_ = &buffer;
    const std::int32_t count = CParseTask::Run();
    buffer_ = nullptr;
    return count;
}

std::int32_t CSourceScanner::Execute() {
    SourceText own;
    SourceText& text = buffer_ != nullptr ? *buffer_ : own;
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
    // Every distinct keyword once, all in one pass; a keyword listed twice
    // keeps its first results, and its matches count each time.
    std::vector<std::string_view> distinct;
    std::vector<std::size_t> slot(keywords_.size());
    for (std::size_t i = 0; i < keywords_.size(); ++i) {
        auto it = std::find(distinct.begin(), distinct.end(), keywords_[i]);
        slot[i] = static_cast<std::size_t>(it - distinct.begin());
        if (it == distinct.end()) {
            distinct.push_back(keywords_[i]);
        }
    }
    std::vector<CKeywordResults> results;
    results.reserve(distinct.size());
    std::vector<LineTextMap*> outs;
    for (std::string_view keyword : distinct) {
        results.emplace_back(Path(), std::string(keyword));
    }
    for (CKeywordResults& each : results) {
        outs.push_back(&each.Entries());
    }
    const std::vector<std::int32_t> counts = ScanKeywords(text, distinct, outs);
    std::int32_t matches = 0;
    for (std::size_t i = 0; i < keywords_.size(); ++i) {
        matches += counts[slot[i]];
    }
    for (CKeywordResults& each : results) {
        if (each.Keyword() == kAllComments) {
            CBlockCommentScanner blocks(Path());
            blocks.ScanText(text);
            each.Entries().MergeAbsent(blocks.Entries());
        }
        each.Entries().ShrinkToFit();
        each.SetCount(static_cast<std::int32_t>(each.Entries().size()));
        std::string keyword = each.Keyword();
        Entries().emplace(std::move(keyword), std::move(each));
    }
    SetCount(matches);
    return matches;
}

CKeywordResults CSourceScanner::MergeContinuation(const std::string& keyword) {
    const CKeywordResults& own = Find(keyword)->second;
    const CKeywordResults& comments = Find(std::string(kAllComments))->second;

    CKeywordResults merged(own.Path(), own.Keyword());
    ContinuationLines continuation(comments.Entries());
    std::string text;
    for (const LineTextMap::Entry& entry : own.Entries()) {
        text.assign(own.TextOf(entry));
        continuation.AppendTo(text, entry.line);
        merged.Entries().Insert(entry.line, text);
    }
    merged.SetCount(own.Count());
    return merged;
}

}  // namespace qm::engine
