#include "engine/FindingListing.h"

#include <algorithm>
#include <charconv>
#include <numeric>

#include "engine/ContinuationLines.h"
#include "engine/FoldWhiteSpace.h"
#include "engine/ParallelFor.h"
#include "platform/fs/Path.h"
#include "platform/text/Encoding.h"
#include "platform/text/Quote.h"

namespace qm::engine {

namespace {

constexpr std::size_t kLineLimit = 8191;
constexpr std::size_t kFilesPerChunk = 16;
// A round of blocks (one a thread) is held at a time: small enough to cost
// little memory next to the lines, large enough to cost few writes.
constexpr std::size_t kBlockBytes = 1 << 18;

// `text` as a JSON string: valid UTF-8, quotes, backslashes and control
// characters escaped.
void AppendJsonString(std::string& out, std::string_view text) {
    std::string utf8;
    platform::AppendNarrowAsUtf8(utf8, text);
    platform::AppendJsonQuoted(out, utf8);
}

// Drive and directory, name, extension: where they start and end in a path.
std::string_view PathColumn(std::string_view path, int column) {
    platform::PathParts parts = platform::SplitPath(path);
    const std::size_t dir = parts.drive.size() + parts.dir.size();
    const std::size_t name = parts.name.size();
    switch (column) {
        case 0:
            return path.substr(0, dir);
        case 1:
            return path.substr(dir, name);
        default:
            return path.substr(dir + name);
    }
}

int RankColumn(FindingColumn column) {
    switch (column) {
        case FindingColumn::FileDirectory:
            return 0;
        case FindingColumn::FileName:
            return 1;
        case FindingColumn::FileExtension:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

bool FindingListing::Collect(CKeywordDatabase::State& state, const std::stop_token& stop) {
    keepRaw_ = std::find(request_.sortKeys.begin(), request_.sortKeys.end(),
                         FindingColumn::SearchResults) != request_.sortKeys.end();
    keywords_ = state.keywords;
    std::sort(keywords_.begin(), keywords_.end());
    keywords_.erase(std::unique(keywords_.begin(), keywords_.end()), keywords_.end());

    // Files in collection order: projects, then files, in ascending path
    // order; a database without projects gives nothing.
    auto& tree = state.tree;
    auto addProject = [&](const std::string& key, const CKeywordDatabase::FileMap& files) {
        auto name = request_.projectNames.find(key);
        projects_.push_back(name == request_.projectNames.end() ? key : name->second);
        const auto index = static_cast<std::uint32_t>(projects_.size() - 1);
        for (const auto& [path, scanner] : files) {
            files_.push_back(File{&scanner, path, index});
        }
    };
    if (!request_.project.empty()) {
        auto project = tree.Entries().find(request_.project);
        if (project != tree.Entries().end()) {
            addProject(project->first, project->second);
        }
    } else if (tree.Count() != 0) {
        for (const auto& [path, files] : tree.Entries()) {
            addProject(path, files);
        }
    }
    chunks_.assign((files_.size() + kFilesPerChunk - 1) / kFilesPerChunk, Chunk());
    ParallelFor(chunks_.size(), request_.threads, stop, [&](std::size_t i) { CollectChunk(i); });
    for (File& file : files_) {
        file.scanner = nullptr;
    }
    if (stop.stop_requested()) {
        return false;
    }
    std::size_t rows = 0;
    for (const Chunk& chunk : chunks_) {
        rows += chunk.rows.size();
    }
    order_.reserve(rows);
    for (Chunk& chunk : chunks_) {
        order_.insert(order_.end(), chunk.rows.begin(), chunk.rows.end());
        std::vector<Row>().swap(chunk.rows);  // the order holds them now
    }
    return true;
}

void FindingListing::CollectChunk(std::size_t index) {
    Chunk& chunk = chunks_[index];
    std::string raw;
    std::string narrow;
    const std::size_t end = std::min(files_.size(), (index + 1) * kFilesPerChunk);
    for (std::size_t file = index * kFilesPerChunk; file < end; ++file) {
        CollectFile(chunk, static_cast<std::uint32_t>(file), raw, narrow);
    }
    for (Row& row : chunk.rows) {
        row.chunk = static_cast<std::uint32_t>(index);
    }
}

void FindingListing::CollectFile(Chunk& chunk, std::uint32_t fileIndex, std::string& raw,
                                 std::string& narrow) const {
    const CSourceScanner& scanner = *files_[fileIndex].scanner;
    const auto& keywords = scanner.Entries();
    // Continuation lines come from the all-comments results; without them
    // no keyword of the file can be merged, so the file gives nothing.
    auto comments = keywords.find(std::string(kAllComments));
    if (comments == keywords.end()) {
        return;
    }
    const LineTextMap& all = comments->second.Entries();
    const std::string& display = scanner.DisplayPath();

    auto emit = [&](const std::string& keyword, const CKeywordResults& results) {
        if (keyword == kAllComments || results.Count() == 0) {
            return;
        }
        const std::uint32_t rank = KeywordRank(keyword);
        ContinuationLines continuation(all);
        for (const LineTextMap::Entry& entry : results.Entries()) {
            raw.assign(results.TextOf(entry));
            continuation.AppendTo(raw, entry.line);
            char number[16];
            auto done = std::to_chars(number, number + sizeof number, entry.line);
            const std::string_view line(number, static_cast<std::size_t>(done.ptr - number));
            Row row{};
            row.file = fileIndex;
            row.keyword = rank;
            row.lineAt = chunk.lines.size();
            if (request_.format == Format::Json) {
                narrow.clear();
                AppendFolded(narrow, raw);
                std::string& out = chunk.lines;
                out += "{\"project\":";
                AppendJsonString(out, projects_[files_[fileIndex].project]);
                out += ",\"path\":";
                AppendJsonString(out, display);
                out += ",\"line\":";
                out += line;
                out += ",\"keyword\":";
                AppendJsonString(out, keyword);
                out += ",\"text\":";
                AppendJsonString(out, narrow);
                out += '}';
            } else {
                narrow.clear();
                platform::AppendPrintablePath(narrow, display);
                if (request_.format == Format::Gnu) {
                    narrow += ':';
                    narrow += line;
                    narrow += ": ";
                    narrow += keyword;
                    narrow += ' ';
                } else {
                    narrow += '(';
                    narrow += line;
                    narrow += "): ";
                    narrow += keyword;
                    narrow += " : ";
                }
                AppendFolded(narrow, raw);
                if (narrow.size() > kLineLimit) {
                    // Never cut inside a UTF-8 character.
                    narrow.resize(platform::Utf8SafeCut(narrow, kLineLimit));
                }
                platform::AppendNarrowAsUtf8(chunk.lines, narrow);
            }
            chunk.lines += '\n';
            row.lineSize = static_cast<std::uint32_t>(chunk.lines.size() - row.lineAt);
            if (keepRaw_) {
                row.rawAt = chunk.raws.size();
                row.rawSize = static_cast<std::uint32_t>(raw.size());
                chunk.raws += raw;
            }
            chunk.rows.push_back(row);
        }
    };
    if (!request_.keyword.empty()) {
        auto found = keywords.find(request_.keyword);
        if (found != keywords.end()) {
            emit(found->first, found->second);
        }
        return;
    }
    if (scanner.Count() == 0) {
        return;  // no keyword matched in this file
    }
    for (const auto& [keyword, results] : keywords) {
        emit(keyword, results);
    }
}

std::uint32_t FindingListing::KeywordRank(std::string_view keyword) const {
    auto it = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
    return static_cast<std::uint32_t>(it - keywords_.begin());
}

void FindingListing::RankFiles() {
    for (FindingColumn key : request_.sortKeys) {
        const int column = RankColumn(key);
        if (column < 0 || !ranks_[column].empty()) {
            continue;
        }
        std::vector<std::string_view> texts(files_.size());
        for (std::size_t i = 0; i < files_.size(); ++i) {
            texts[i] = PathColumn(files_[i].key, column);
        }
        std::vector<std::uint32_t> byText(files_.size());
        std::iota(byText.begin(), byText.end(), 0u);
        std::sort(byText.begin(), byText.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return texts[a] < texts[b]; });
        std::vector<std::uint32_t>& ranks = ranks_[column];
        ranks.assign(files_.size(), 0);
        std::uint32_t rank = 0;
        for (std::size_t i = 0; i < byText.size(); ++i) {
            if (i > 0 && texts[byText[i]] != texts[byText[i - 1]]) {
                ++rank;
            }
            ranks[byText[i]] = rank;
        }
    }
}

std::string_view FindingListing::Raw(const Row& row) const {
    return std::string_view(chunks_[row.chunk].raws).substr(row.rawAt, row.rawSize);
}

std::string_view FindingListing::Text(const Row& row) const {
    return std::string_view(chunks_[row.chunk].lines).substr(row.lineAt, row.lineSize);
}

bool FindingListing::Less(const Row& a, const Row& b) const {
    for (FindingColumn key : request_.sortKeys) {
        const int column = RankColumn(key);
        if (column >= 0) {
            const std::uint32_t ra = ranks_[column][a.file];
            const std::uint32_t rb = ranks_[column][b.file];
            if (ra != rb) {
                return ra < rb;
            }
        } else if (key == FindingColumn::SearchKeyword) {
            if (a.keyword != b.keyword) {
                return a.keyword < b.keyword;
            }
        } else if (key == FindingColumn::SearchResults) {
            // Byte by byte as unsigned values, a prefix first.
            const int order = Raw(a).compare(Raw(b));
            if (order != 0) {
                return order < 0;
            }
        }
    }
    return false;
}

void FindingListing::Sort() {
    if (order_.size() < 2 || request_.sortKeys.empty()) {
        return;
    }
    RankFiles();
    auto less = [this](const Row& a, const Row& b) { return Less(a, b); };
    if (std::is_sorted(order_.begin(), order_.end(), less)) {
        return;
    }
    // Stable sorts of equal parts side by side, then rounds of stable
    // merges of neighbouring parts.
    const std::size_t n = order_.size();
    std::size_t parts = std::max<std::size_t>(1, std::min(request_.threads, n / 8192));
    std::vector<std::size_t> bounds(parts + 1);
    for (std::size_t i = 0; i <= parts; ++i) {
        bounds[i] = n * i / parts;
    }
    ParallelFor(parts, request_.threads, {}, [&](std::size_t i) {
        std::stable_sort(order_.begin() + static_cast<std::ptrdiff_t>(bounds[i]),
                         order_.begin() + static_cast<std::ptrdiff_t>(bounds[i + 1]), less);
    });
    std::vector<Row> merged(n);
    while (bounds.size() > 2) {
        ParallelFor((bounds.size()) / 2, request_.threads, {}, [&](std::size_t p) {
            auto at = [&](std::size_t k) { return static_cast<std::ptrdiff_t>(bounds[k]); };
            const std::size_t left = 2 * p;
            if (left + 2 < bounds.size()) {
                std::merge(order_.begin() + at(left), order_.begin() + at(left + 1),
                           order_.begin() + at(left + 1), order_.begin() + at(left + 2),
                           merged.begin() + at(left), less);
            } else {
                std::copy(order_.begin() + at(left), order_.begin() + at(left + 1),
                          merged.begin() + at(left));
            }
        });
        order_.swap(merged);
        std::vector<std::size_t> next;
        for (std::size_t k = 0; k < bounds.size(); k += 2) {
            next.push_back(bounds[k]);
        }
        if (next.back() != n) {
            next.push_back(n);
        }
        bounds.swap(next);
    }
}

std::string_view FindingListing::Line(std::size_t i) const {
    std::string_view text = Text(order_[i]);
    return text.substr(0, text.size() - 1);
}

std::size_t FindingListing::PrintBlocks(const std::function<bool(std::string_view)>& print,
                                        const std::stop_token& stop) const {
    // Blocks of about kBlockBytes, built a round of one per thread at a time.
    std::vector<std::size_t> starts{0};
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        bytes += order_[i].lineSize;
        if (bytes >= kBlockBytes) {
            starts.push_back(i + 1);
            bytes = 0;
        }
    }
    if (starts.back() != order_.size()) {
        starts.push_back(order_.size());
    }
    const std::size_t blocks = starts.size() - 1;
    const std::size_t round = std::max<std::size_t>(1, request_.threads);
    std::vector<std::string> built(round);
    std::size_t printed = 0;
    for (std::size_t first = 0; first < blocks; first += round) {
        const std::size_t count = std::min(round, blocks - first);
        ParallelFor(count, request_.threads, {}, [&](std::size_t k) {
            std::string& block = built[k];
            block.clear();
            block.reserve(kBlockBytes + kLineLimit * 4);
            for (std::size_t i = starts[first + k]; i < starts[first + k + 1]; ++i) {
                block += Text(order_[i]);
            }
        });
        for (std::size_t k = 0; k < count; ++k) {
            if (stop.stop_requested() || !print(built[k])) {
                return printed;
            }
            printed += starts[first + k + 1] - starts[first + k];
        }
    }
    return printed;
}

}  // namespace qm::engine
