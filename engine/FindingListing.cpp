/*
 * Turns the keyword results of a database state into output lines that can be ordered and printed.
 * Collect lays the files out in collection order, ranks their path columns, counts findings per
 * chunk of files, then fills order_ and each chunk's texts in parallel. Sort moves nothing but the
 * small rows of order_; they name texts by file and piece number, so chunks_, files_ and ranks_
 * stay put. PrintBlocks and Line format rows through AppendLine when asked. Collect has to finish
 * first, as the other steps index what it filled.
 */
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

// Cuts Msvc and Gnu lines, counted in bytes before the conversion to UTF-8 and without the line
// feed; JSON lines are not cut.
constexpr std::size_t kLineLimit = 8191;
// PiecesOf finds a row's chunk by dividing its file index by this, so collecting and reading must
// use the same value.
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
    // The part sizes serve as offsets into `path`. With 7 bytes of drive and directory and a
    // 4-byte name, column 0 is bytes 0 to 6, column 1 bytes 7 to 10, and column 2 the rest.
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

// The index into ranks_ for a path column, -1 for keys that are not part of a path. It differs
// from the enum's own values (FileName is 0 there, 1 here), so a column must not be cast to an
// index.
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

// Calls visit(keyword, results, comments) for every keyword of `scanner`
// the request lists, in keyword order, with the file's all-comments results
// the continuation lines come from; without those no keyword of the file
// can be merged, so the file gives nothing.
template <typename Visit>
void ForEachListed(const FindingListing::Request& request, const CSourceScanner& scanner,
                   Visit&& visit) {
    // Collect counts rows through this function and CollectChunk walks it twice more. All three
    // walks must visit the same results in the same order, or rows would land outside the room
    // counted for them.
    const auto& keywords = scanner.Entries();
    auto comments = keywords.find(std::string(kAllComments));
    if (comments == keywords.end()) {
        return;
    }
    const LineTextMap& all = comments->second.Entries();
    auto listed = [&](const std::string& keyword, const CKeywordResults& results) {
        // The all-comments results supply continuations and are not listed themselves, so a
        // request naming that keyword gives nothing.
        if (keyword != kAllComments && results.Count() != 0) {
            visit(keyword, results, all);
        }
    };
    if (!request.keyword.empty()) {
        auto found = keywords.find(request.keyword);
        if (found != keywords.end()) {
            listed(found->first, found->second);
        }
        return;
    }
    if (scanner.Count() == 0) {
        return;  // no keyword matched in this file
    }
    for (const auto& [keyword, results] : keywords) {
        listed(keyword, results);
    }
}

// The two parts of a finding's text against another's, compared as their
// concatenations: byte by byte as unsigned values, a prefix first.
int CompareJoined(std::string_view a0, std::string_view a1, std::string_view b0,
                  std::string_view b1) {
    // Walks both texts without building the joined strings. For "ab"+"c" against "a"+"bd": "a"
    // equals "a", b moves on to "bd", "b" equals "b", a moves on to "c", and "c" before "d" gives
    // a negative result.
    std::string_view a = a0;
    std::string_view b = b0;
    bool aLast = false;
    bool bLast = false;
    for (;;) {
        if (a.empty() && !aLast) {
            a = a1;
            aLast = true;
            continue;
        }
        if (b.empty() && !bLast) {
            b = b1;
            bLast = true;
            continue;
        }
        // A side that is still empty here has used both its parts. Both ending together means
        // equal; otherwise the one that ended is a prefix of the other and comes first.
        if (a.empty() || b.empty()) {
            return a.empty() == b.empty() ? 0 : (a.empty() ? -1 : 1);
        }
        const std::size_t n = std::min(a.size(), b.size());
        const int order = a.substr(0, n).compare(b.substr(0, n));
        if (order != 0) {
            return order;
        }
        // Both views are non-empty at this point, so each comparison consumes at least one byte
        // and the loop ends.
        a.remove_prefix(n);
        b.remove_prefix(n);
    }
}

}  // namespace

bool FindingListing::Collect(CKeywordDatabase::State& state, const std::stop_token& stop) {
    // Sorted and without duplicates, a keyword's index is also its place in byte order. Rows can
    // then store a number, and Less compares numbers instead of strings.
    keywords_ = state.keywords;
    std::sort(keywords_.begin(), keywords_.end());
    keywords_.erase(std::unique(keywords_.begin(), keywords_.end()), keywords_.end());

    // Files in collection order: projects, then files, in ascending path
    // order; a database without projects gives nothing.
    auto& tree = state.tree;
    // These pointers, and the views in `keys`, refer into the caller's database state. They are
    // used up before Collect returns and must not be kept in members.
    std::vector<const CSourceScanner*> scanners;
    std::vector<std::string_view> keys;  // the lower-case paths the columns sort by
    auto addProject = [&](const std::string& key, const CKeywordDatabase::FileMap& files) {
        auto name = request_.projectNames.find(key);
        projects_.push_back(name == request_.projectNames.end() ? key : name->second);
        const auto index = static_cast<std::uint32_t>(projects_.size() - 1);
        for (const auto& [path, scanner] : files) {
            const std::string& display = scanner.DisplayPath();
            // The offset is taken before the path is appended. An offset stays right when
            // displays_ grows and moves its buffer, which a view would not.
            files_.push_back(
                File{displays_.size(), static_cast<std::uint32_t>(display.size()), index});
            displays_ += display;
            scanners.push_back(&scanner);
            keys.push_back(path);
        }
    };
    // A requested project that is not in the tree leaves files_ empty: there are then zero chunks,
    // firstRow holds a single 0, and Collect succeeds with no rows.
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
    displays_.shrink_to_fit();
    // Ranking happens here because the lower-case paths are at hand now; Sort later needs just the
    // numbers.
    RankFiles(keys);

    // The rows go straight to their place in the order: each chunk's
    // findings are counted first.
    const std::size_t chunks = (files_.size() + kFilesPerChunk - 1) / kFilesPerChunk;
    // Task i writes slot i + 1, so no two tasks share an element, and slot 0 stays 0 as the start
    // of the first chunk.
    std::vector<std::size_t> firstRow(chunks + 1, 0);
    ParallelFor(chunks, request_.threads, stop, [&](std::size_t i) {
        const std::size_t end = std::min(files_.size(), (i + 1) * kFilesPerChunk);
        std::size_t rows = 0;
        for (std::size_t file = i * kFilesPerChunk; file < end; ++file) {
            ForEachListed(request_, *scanners[file],
                          [&](const std::string&, const CKeywordResults& results,
                              const LineTextMap&) { rows += results.Entries().size(); });
        }
        firstRow[i + 1] = rows;
    });
    // A stopped count leaves some slots at 0. Leaving here keeps those numbers from being used to
    // size order_ and place rows.
    if (stop.stop_requested()) {
        return false;
    }
    // Turns counts into starting rows: counts 3, 0, 5 are held as 0, 3, 0, 5 and become 0, 3, 3,
    // 8. Chunk 2 then starts at row 3, and the last entry is the total.
    for (std::size_t i = 0; i < chunks; ++i) {
        firstRow[i + 1] += firstRow[i];
    }
    // Both vectors get their full size before the tasks start. Each task writes its own chunk and
    // its own range of rows, so neither vector may grow while they run.
    order_.resize(firstRow[chunks]);
    chunks_.assign(chunks, Chunk());
    ParallelFor(chunks, request_.threads, stop,
                [&](std::size_t i) { CollectChunk(i, scanners, firstRow[i]); });
    return !stop.stop_requested();
}

// Works in two passes over the same files. The first writes the rows, with continuations as
// indices into the file's comment lines, and measures the room needed; the second copies the texts
// and rewrites those indices as piece numbers.
void FindingListing::CollectChunk(std::size_t index,
                                  const std::vector<const CSourceScanner*>& scanners,
                                  std::size_t firstRow) {
    Chunk& chunk = chunks_[index];
    const std::size_t begin = index * kFilesPerChunk;
    const std::size_t end = std::min(files_.size(), begin + kFilesPerChunk);
    Row* const rows = order_.data() + firstRow;

    // First the rows, their continuations as the comment lines' indices,
    // and which comment lines continue a finding: only those are copied
    // (most comment lines a file keeps are its findings' own lines).
    std::vector<char> copied;  // per comment line of each file with rows, in order
    std::vector<std::int32_t> marks;
    std::size_t pieces = 0;
    std::size_t bytes = 0;
    Row* out = rows;
    for (std::size_t file = begin; file < end; ++file) {
        const LineTextMap* comments = nullptr;
        ForEachListed(
            request_, *scanners[file],
            [&](const std::string& keyword, const CKeywordResults& results,
                const LineTextMap& all) {
                // Set at the first visited keyword of the file. The extra element in marks takes
                // the closing mark of a continuation that runs to the last comment line.
                if (comments == nullptr) {
                    comments = &all;
                    marks.assign(all.size() + 1, 0);
                }
                const std::uint32_t rank = KeywordRank(keyword);
                // One walker per keyword: it moves forward only, and the next keyword's findings
                // start again from the top of the file.
                ContinuationLines continuation(all);
                for (const LineTextMap::Entry& entry : results.Entries()) {
                    // The zeros leave follow equal to followEnd, which is how a row without a
                    // continuation is recognised later.
                    Row row{static_cast<std::uint32_t>(file), entry.line, rank, 0, 0, 0};
                    const ContinuationLines::Range follow = continuation.Following(entry.line);
                    if (!follow.empty()) {
                        row.follow = static_cast<std::uint32_t>(follow.first - all.begin());
                        row.followEnd = static_cast<std::uint32_t>(follow.end - all.begin());
                        ++marks[row.follow];
                        --marks[row.followEnd];
                    }
                    *out++ = row;
                    ++pieces;
                    bytes += entry.size;
                }
            });
        // A flag is stored for every comment line of a file that had a visit, copied or not,
        // because the second pass steps through the flags line by line. Files without a visit add
        // none in either pass.
        if (comments != nullptr) {
            std::int32_t open = 0;
            for (std::size_t k = 0; k < comments->size(); ++k) {
                open += marks[k];
                copied.push_back(open > 0 ? 1 : 0);
                if (open > 0) {
                    ++pieces;
                    bytes += comments->begin()[static_cast<std::ptrdiff_t>(k)].size;
                }
            }
        }
    }

    // Then the texts, copied once into room made for them: each file's
    // continuing comment lines in line order, so that a continuation is
    // one run of pieces, then its findings' texts.
    chunk.texts.reserve(bytes);
    chunk.bounds.reserve(pieces + 1);
    // The leading 0 gives bounds one entry more than there are pieces, so the last piece has an
    // end as well.
    chunk.bounds.push_back(0);
    auto addPiece = [&](std::string_view text) {
        chunk.texts.append(text);
        chunk.bounds.push_back(chunk.texts.size());
        // After the first piece bounds holds two entries, so size - 2 gives piece 0.
        return static_cast<std::uint32_t>(chunk.bounds.size() - 2);
    };
    std::vector<std::uint32_t> pieceOf;  // comment line index to its piece
    std::size_t flag = 0;
    // Back to the first row: the second pass meets the findings in the order the first one wrote
    // them, so no lookup is needed to pair them up.
    out = rows;
    for (std::size_t file = begin; file < end; ++file) {
        bool first = true;
        ForEachListed(
            request_, *scanners[file],
            [&](const std::string&, const CKeywordResults& results, const LineTextMap& all) {
                // Comment lines are copied once per file, at its first visited keyword, and before
                // any finding's text. Later keywords of the file reuse pieceOf.
                if (first) {
                    first = false;
                    pieceOf.assign(all.size(), 0);
                    std::size_t k = 0;
                    for (const LineTextMap::Entry& entry : all) {
                        if (copied[flag++] != 0) {
                            pieceOf[k] = addPiece(all.Text(entry));
                        }
                        ++k;
                    }
                }
                for (const LineTextMap::Entry& entry : results.Entries()) {
                    Row& row = *out++;
                    row.text = addPiece(results.TextOf(entry));
                    if (row.followEnd > row.follow) {
                        // Every line of a continuation is copied.
                        row.followEnd = pieceOf[row.followEnd - 1] + 1;
                        row.follow = pieceOf[row.follow];
                    }
                }
            });
    }
}

// The position lower_bound gives is taken as the rank without testing for a match, so keywords_
// must be sorted already and contain the keyword.
std::uint32_t FindingListing::KeywordRank(std::string_view keyword) const {
    auto it = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
    return static_cast<std::uint32_t>(it - keywords_.begin());
}

void FindingListing::RankFiles(const std::vector<std::string_view>& keys) {
    for (FindingColumn key : request_.sortKeys) {
        const int column = RankColumn(key);
        // Skips keys that are not path columns, and a column already ranked because the key was
        // given twice.
        if (column < 0 || !ranks_[column].empty()) {
            continue;
        }
        std::vector<std::string_view> texts(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            texts[i] = PathColumn(keys[i], column);
        }
        std::vector<std::uint32_t> byText(keys.size());
        std::iota(byText.begin(), byText.end(), 0u);
        std::sort(byText.begin(), byText.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return texts[a] < texts[b]; });
        std::vector<std::uint32_t>& ranks = ranks_[column];
        ranks.assign(keys.size(), 0);
        std::uint32_t rank = 0;
        // Equal texts share a rank, so that Less goes on to the next key for them. Texts "b", "a",
        // "b" get ranks 1, 0, 1. The unstable sort above does no harm, as the order among equal
        // texts does not affect their ranks.
        for (std::size_t i = 0; i < byText.size(); ++i) {
            if (i > 0 && texts[byText[i]] != texts[byText[i - 1]]) {
                ++rank;
            }
            ranks[byText[i]] = rank;
        }
    }
}

FindingListing::Pieces FindingListing::PiecesOf(const Row& row) const {
    const Chunk& chunk = chunks_[row.file / kFilesPerChunk];
    const std::string_view texts = chunk.texts;
    const auto& at = chunk.bounds;
    Pieces pieces{texts.substr(at[row.text], at[row.text + 1] - at[row.text]), {}};
    // The continuation's pieces lie side by side in the chunk, so one substring from the first
    // piece's start to the last one's end covers them all. The views stay valid while the chunk's
    // texts are unchanged.
    if (row.followEnd > row.follow) {
        pieces.follow = texts.substr(at[row.follow], at[row.followEnd] - at[row.follow]);
    }
    return pieces;
}

std::string_view FindingListing::Display(const Row& row) const {
    const File& file = files_[row.file];
    return std::string_view(displays_).substr(file.displayAt, file.displaySize);
}

// The first key that tells the rows apart decides. Unknown matches no branch and is passed over.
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
            const Pieces pa = PiecesOf(a);
            const Pieces pb = PiecesOf(b);
            const int order = CompareJoined(pa.text, pa.follow, pb.text, pb.follow);
            if (order != 0) {
                return order < 0;
            }
        }
    }
    // Rows equal under every key must compare false both ways; the stable sorts and merges then
    // keep their collection order.
    return false;
}

void FindingListing::Sort() {
    if (order_.size() < 2 || request_.sortKeys.empty()) {
        return;
    }
    auto less = [this](const Row& a, const Row& b) { return Less(a, b); };
    if (std::is_sorted(order_.begin(), order_.end(), less)) {
        return;
    }
    // Stable sorts of equal parts side by side, then rounds of stable
    // merges of neighbouring parts.
    const std::size_t n = order_.size();
    // Fewer than 16384 rows make a single part, which is sorted whole and needs no merging. 20000
    // rows with 8 threads make 2 parts. The lower bound of 1 also keeps the division below from
    // dividing by zero.
    std::size_t parts = std::max<std::size_t>(1, std::min(request_.threads, n / 8192));
    std::vector<std::size_t> bounds(parts + 1);
    for (std::size_t i = 0; i <= parts; ++i) {
        // Spreads the remainder and ends exactly at n: 10 rows in 3 parts would give 0, 3, 6, 10.
        bounds[i] = n * i / parts;
    }
    ParallelFor(parts, request_.threads, {}, [&](std::size_t i) {
        std::stable_sort(order_.begin() + static_cast<std::ptrdiff_t>(bounds[i]),
                         order_.begin() + static_cast<std::ptrdiff_t>(bounds[i + 1]), less);
    });
    std::vector<Row> merged(n);
    while (bounds.size() > 2) {
        // Counts the pairs, including a last part without a neighbour: 5 parts have 6 bounds and
        // make 3 tasks, two merges and one copy. Each task writes its own stretch of `merged`.
        ParallelFor((bounds.size()) / 2, request_.threads, {}, [&](std::size_t p) {
            auto at = [&](std::size_t k) { return static_cast<std::ptrdiff_t>(bounds[k]); };
            const std::size_t left = 2 * p;
            if (left + 2 < bounds.size()) {
                // On ties std::merge takes from the left range first, which holds the rows
                // collected earlier, so stability survives each round.
                std::merge(order_.begin() + at(left), order_.begin() + at(left + 1),
                           order_.begin() + at(left + 1), order_.begin() + at(left + 2),
                           merged.begin() + at(left), less);
            } else {
                // The odd part is copied too, because `merged` becomes order_ after the round and
                // must hold every row.
                std::copy(order_.begin() + at(left), order_.begin() + at(left + 1),
                          merged.begin() + at(left));
            }
        });
        order_.swap(merged);
        std::vector<std::size_t> next;
        // Keeps every second bound, as two parts became one. Bounds 0 to 5 of five parts leave
        // numbers 0, 2 and 4; n is then added back to close the odd part.
        for (std::size_t k = 0; k < bounds.size(); k += 2) {
            next.push_back(bounds[k]);
        }
        if (next.back() != n) {
            next.push_back(n);
        }
        bounds.swap(next);
    }
}

std::size_t FindingListing::Estimate(const Row& row) const {
    const Pieces pieces = PiecesOf(row);
    // Measured before folding and UTF-8 conversion, so this is a guide for block sizes and not a
    // limit to rely on.
    const std::size_t bytes = Display(row).size() + keywords_[row.keyword].size() +
                              pieces.text.size() + pieces.follow.size() + 16;
    if (request_.format == Format::Json) {
        return bytes + projects_[files_[row.file].project].size() + 48;
    }
    return std::min(bytes, kLineLimit + 1);
}

void FindingListing::AppendLine(std::string& out, const Row& row, std::string& narrow) const {
    const Pieces pieces = PiecesOf(row);
    const std::string_view display = Display(row);
    const std::string& keyword = keywords_[row.keyword];
    char number[16];
    auto done = std::to_chars(number, number + sizeof number, row.line);
    const std::string_view line(number, static_cast<std::size_t>(done.ptr - number));
    // One folder serves both pieces, so a space ending the first still pairs with one that starts
    // the second.
    WhiteSpaceFolder fold;
    narrow.clear();
    if (request_.format == Format::Json) {
        // JSON text is folded whole, then converted and quoted; cutting it could break the object
        // apart.
        fold.Append(narrow, pieces.text);
        fold.Append(narrow, pieces.follow);
        out += "{\"project\":";
        AppendJsonString(out, projects_[files_[row.file].project]);
        out += ",\"path\":";
        AppendJsonString(out, display);
        out += ",\"line\":";
        out += line;
        out += ",\"keyword\":";
        AppendJsonString(out, keyword);
        out += ",\"text\":";
        AppendJsonString(out, narrow);
        out += '}';
        return;
    }
    // The path and line number go into the same buffer as the text, so they count towards the cut,
    // and they are not folded.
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
    // Past the cut nothing shows, and a long run of comment lines would
    // make every line of it as long as the rest of the run: the text is
    // folded up to a few bytes past the cut, the bytes that still decide
    // where a character ends.
    constexpr std::size_t kEnough = kLineLimit + 4;
    fold.Append(narrow, pieces.text, kEnough);
    fold.Append(narrow, pieces.follow, kEnough);
    if (narrow.size() > kLineLimit) {
        // Never cut inside a UTF-8 character.
        narrow.resize(platform::Utf8SafeCut(narrow, kLineLimit));
    }
    // Converted after the cut, so the bytes appended to `out` need not number the same as those in
    // `narrow`.
    platform::AppendNarrowAsUtf8(out, narrow);
}

std::string FindingListing::Line(std::size_t i) const {
    std::string line;
    std::string narrow;
    AppendLine(line, order_[i], narrow);
    return line;
}

std::size_t FindingListing::PrintBlocks(const std::function<bool(std::string_view)>& print,
                                        const std::stop_token& stop) const {
    // Blocks of about kBlockBytes, formatted a round of one per thread at a
    // time.
    std::vector<std::size_t> starts{0};
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        bytes += Estimate(order_[i]);
        // The row that reaches the size still belongs to the block, so a block has at least one
        // row and may run over kBlockBytes.
        if (bytes >= kBlockBytes) {
            starts.push_back(i + 1);
            bytes = 0;
        }
    }
    // Closes the last, smaller block. With no rows, or when the last row just closed a block,
    // nothing is added and no empty block is printed.
    if (starts.back() != order_.size()) {
        starts.push_back(order_.size());
    }
    const std::size_t blocks = starts.size() - 1;
    const std::size_t round = std::max<std::size_t>(1, request_.threads);
    // One buffer per task of a round, reused in the next round so that their memory is kept.
    std::vector<std::string> built(round);
    std::vector<std::string> scratch(round);
    std::size_t printed = 0;
    for (std::size_t first = 0; first < blocks; first += round) {
        const std::size_t count = std::min(round, blocks - first);
        ParallelFor(count, request_.threads, {}, [&](std::size_t k) {
            std::string& block = built[k];
            block.clear();
            block.reserve(kBlockBytes + kLineLimit * 4);
            for (std::size_t i = starts[first + k]; i < starts[first + k + 1]; ++i) {
                AppendLine(block, order_[i], scratch[k]);
                block += '\n';
            }
        });
        for (std::size_t k = 0; k < count; ++k) {
            // Printing happens here, in block order, after the whole round is formatted. A refused
            // block ends the listing and its lines are not counted.
            if (stop.stop_requested() || !print(built[k])) {
                return printed;
            }
            printed += starts[first + k + 1] - starts[first + k];
        }
    }
    return printed;
}

}  // namespace qm::engine
