#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CKeywordDatabase.h"
#include "engine/FindingColumn.h"

namespace qm::engine {

// The findings of one print request as output lines: collected from the
// database, ordered by the sort keys, handed out in large blocks. What is
// collected is compact: a finding's text and the comment lines that
// continue it stay as copied from the database, each line is formatted
// (white space folded, converted to UTF-8) only as it is handed out, so the
// memory follows the findings and not the lines. Each step shares its work
// out to every usable core; nothing refers to the database once Collect has
// returned.
class FindingListing {
public:
    enum class Format {
        Msvc,  // "dir/name.ext(line): keyword : text", the Output window's form
        Gnu,   // "dir/name.ext:line: keyword text", for grep-style tools
        Json,  // one object per line: project, path, line, keyword, text
    };
    struct Request {
        std::string keyword;  // empty: every keyword but "// "
        std::string project;  // empty: every project
        std::vector<FindingColumn> sortKeys;
        std::size_t threads = 1;
        Format format = Format::Msvc;
        // Project key (lower-case path) to the name JSON lines give; a
        // project without one is named by its key.
        std::map<std::string, std::string> projectNames;
    };

    explicit FindingListing(Request request) : request_(std::move(request)) {}

    // Collects from `state`, whose lock the caller holds. False when `stop`
    // came first (the listing is then incomplete).
    bool Collect(CKeywordDatabase::State& state, const std::stop_token& stop);
    // Orders the lines by the sort keys; lines equal under every key keep
    // the order they were collected in (project, file, keyword, line).
    void Sort();

    std::size_t Size() const { return order_.size(); }
    // The i-th line in order, without its line feed.
    std::string Line(std::size_t i) const;
    // Hands the lines in order to `print` in blocks of whole lines, each
    // ended by '\n', until `print` returns false or `stop` is requested.
    // Returns the number of lines handed out.
    std::size_t PrintBlocks(const std::function<bool(std::string_view)>& print,
                            const std::stop_token& stop) const;

private:
    // A finding: its text and its continuation lines are pieces of its
    // chunk's texts, piece i the bytes from bounds[i] to bounds[i + 1].
    struct Row {
        std::uint32_t file;
        std::int32_t line;
        std::uint32_t keyword;  // rank in keywords_
        std::uint32_t text;     // the piece of the finding's own text
        // The continuation: pieces [follow, followEnd), one after the other
        // in the texts (a file's comment lines are copied in line order).
        std::uint32_t follow;
        std::uint32_t followEnd;
    };
    // The texts of kFilesPerChunk files, copied by one task. A chunk holds
    // fewer than 2^32 pieces: each is a database entry of its 16 files.
    struct Chunk {
        std::string texts;
        std::vector<std::uint64_t> bounds;
    };
    struct File {
        std::uint64_t displayAt;  // in displays_
        std::uint32_t displaySize;
        std::uint32_t project;  // index into projects_
    };
    // A finding's text as the two parts it is made of.
    struct Pieces {
        std::string_view text;
        std::string_view follow;
    };

    void CollectChunk(std::size_t chunk, const std::vector<const CSourceScanner*>& scanners,
                      std::size_t firstRow);
    std::uint32_t KeywordRank(std::string_view keyword) const;
    void RankFiles(const std::vector<std::string_view>& keys);
    bool Less(const Row& a, const Row& b) const;
    Pieces PiecesOf(const Row& row) const;
    std::string_view Display(const Row& row) const;
    // About the bytes the row's line takes, to size blocks by.
    std::size_t Estimate(const Row& row) const;
    // Appends the row's line, without its line feed; `narrow` is scratch.
    void AppendLine(std::string& out, const Row& row, std::string& narrow) const;

    Request request_;
    std::vector<std::string> keywords_;  // sorted
    std::vector<File> files_;
    std::string displays_;               // the files' paths as shown
    std::vector<std::string> projects_;  // names, for JSON lines
    std::vector<Chunk> chunks_;
    std::vector<Row> order_;
    // Per file: the rank of its directory, name and extension.
    std::vector<std::uint32_t> ranks_[3];
};

}  // namespace qm::engine
