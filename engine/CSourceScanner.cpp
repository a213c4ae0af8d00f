#include "engine/CSourceScanner.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/CBlockCommentScanner.h"
#include "engine/CQuillException.h"
#include "engine/CommentLines.h"
#include "engine/ContinuationLines.h"
#include "engine/ScanBuffers.h"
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
    // Cleared here as well, because CSourceScanner calls this directly and not through Run.
    ClearResults();
    SetCount(ScanBlockComments(text, Entries()));
    return Count();
}

std::int32_t CSourceScanner::Run(ScanBuffers& buffers) {
    buffers_ = &buffers;
    const std::int32_t count = CParseTask::Run();
    buffers_ = nullptr;
    return count;
}

std::int32_t CSourceScanner::Execute() {
    std::unique_ptr<ScanBuffers> own;
    if (buffers_ == nullptr) {
        own = std::make_unique<ScanBuffers>();
    }
    ScanBuffers& buffers = buffers_ != nullptr ? *buffers_ : *own;
    diskPath_.clear();
    openError_ = 0;
    SourceReader& reader = buffers.reader;
    if (!reader.Open(spelling_.empty() ? Path() : spelling_)) {
        openError_ = reader.Error();
        throw CQuillFileWork();
    }
    const std::int32_t matches = Scan(buffers, nullptr);
    if (reader.DiskPath() != Path()) {
        diskPath_ = reader.DiskPath();
    }
    return matches;
}

std::int32_t CSourceScanner::ScanText(const SourceText& text) {
    ScanBuffers buffers;
    return Scan(buffers, &text);
}

std::int32_t CSourceScanner::Scan(ScanBuffers& buffers, const SourceText* whole) {
    ClearResults();
    try {
        return ScanInto(buffers, whole);
    } catch (...) {
        ClearResults();  // nothing of a file that failed counts
        throw;
    }
}

std::int32_t CSourceScanner::ScanInto(ScanBuffers& buffers, const SourceText* whole) {
    // Every distinct keyword once, all in one pass; a keyword listed twice
    // keeps its first results, and its matches count each time. The lists
    // are the thread's, kept from file to file.
    const std::vector<std::string>& keywords = *keywords_;
    std::vector<std::string_view>& distinct = buffers.keywords;
    std::vector<std::size_t>& slot = buffers.slots;
    distinct.clear();
    slot.clear();
    for (const std::string& keyword : keywords) {
        auto it = std::find(distinct.begin(), distinct.end(), keyword);
        slot.push_back(static_cast<std::size_t>(it - distinct.begin()));
        if (it == distinct.end()) {
            distinct.push_back(keyword);
        }
    }
    // The results are the scanner's, bound to no file of their own (a
    // copy of the path per keyword and file would cost more than most
    // files' findings). The all-comments lines go to the buffers first and
    // are settled there (CommentLines); the other keywords' lines are the
    // findings.
    std::vector<CKeywordResults>& results = buffers.results;
    std::vector<LineTextMap*>& outs = buffers.outs;
    std::vector<const LineTextMap*>& findings = buffers.findings;
    results.clear();
    outs.clear();
    findings.clear();
    for (std::string_view keyword : distinct) {
        results.emplace_back(std::string(), std::string(keyword));
    }
    std::size_t allIndex = distinct.size();
    for (std::size_t k = 0; k < distinct.size(); ++k) {
        if (distinct[k] == kAllComments) {
            allIndex = k;
            outs.push_back(&buffers.slashes);
        } else {
            outs.push_back(&results[k].Entries());
            findings.push_back(&results[k].Entries());
        }
    }
    buffers.slashes.clear();
    buffers.blocks.clear();
    CommentLines comments;
    BlockCommentState blockState;
    std::vector<std::int32_t>& counts = buffers.counts;
    counts.assign(distinct.size(), 0);
    // One pass over each window finds every keyword, the block comments'
    // openers and the line ends (TextIndex); the scans take their hits.
    std::vector<std::string_view>& literals = buffers.literals;
    literals.assign(distinct.begin(), distinct.end());
    literals.emplace_back("/*");
    auto scan = [&](SourceText& text, std::int32_t settledBelow) {
        buffers.index.Build(text, literals);
        const std::string_view content = text.Content();
        if (allIndex < distinct.size()) {
            // Of the comment lines few are kept: the others are never
            // copied (Settle ends the lending).
            buffers.slashes.Lend(&content);
            buffers.blocks.Lend(&content);
        }
        const std::vector<std::int32_t> found = ScanKeywords(text, distinct, outs, &buffers.index);
        for (std::size_t k = 0; k < found.size(); ++k) {
            counts[k] += found[k];
        }
        if (allIndex < distinct.size()) {
            const std::span<const std::uint32_t> openers = buffers.index.Hits(distinct.size());
            ScanBlockComments(text, buffers.blocks, blockState, &openers);
            comments.Settle(buffers.slashes, buffers.blocks, settledBelow, findings);
        }
    };
    constexpr std::int32_t kEveryLine = std::numeric_limits<std::int32_t>::max();
    if (whole != nullptr) {
        SourceText view;  // the index gives its text the lines it counts
        view.View(whole->Content(), whole->FirstLine());
        scan(view, kEveryLine);
    } else {
        SourceReader& reader = buffers.reader;
        while (reader.Next(buffers.window)) {
            scan(buffers.window, reader.AtEnd() ? kEveryLine : reader.NextLine());
        }
        if (reader.Error() != 0) {
            openError_ = reader.Error();  // a read failed: nothing of the file counts
            throw CQuillFileWork();
        }
    }
    std::int32_t matches = 0;
    for (std::size_t i = 0; i < keywords.size(); ++i) {
        matches += counts[slot[i]];
    }
    for (std::size_t k = 0; k < results.size(); ++k) {
        CKeywordResults& each = results[k];
        if (k == allIndex) {
            each.Entries() = std::move(comments.Kept());
            each.SetCount(comments.Count());
        } else {
            each.SetCount(static_cast<std::int32_t>(each.Entries().size()));
        }
        each.Entries().ShrinkToFit();
        Entries().emplace(std::string(distinct[k]), std::move(each));
    }
    SetCount(matches);
    return matches;
}

CKeywordResults CSourceScanner::MergeContinuation(const std::string& keyword) {
    const CKeywordResults& own = Find(keyword)->second;
    const CKeywordResults& comments = Find(std::string(kAllComments))->second;

    CKeywordResults merged(Path(), own.Keyword());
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
