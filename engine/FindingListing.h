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
// database (with their continuation lines, formatted and converted to UTF-8
// once), ordered by the sort keys, handed out in large blocks. Each step
// shares its work out to every usable core; nothing refers to the database
// once Collect has returned.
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
    std::string_view Line(std::size_t i) const;
    // Hands the lines in order to `print` in blocks of whole lines, each
    // ended by '\n', until `print` returns false or `stop` is requested.
    // Returns the number of lines handed out.
    std::size_t PrintBlocks(const std::function<bool(std::string_view)>& print,
                            const std::stop_token& stop) const;

private:
    struct Row {
        std::uint32_t file;
        std::uint32_t keyword;  // rank in keywords_
        std::uint32_t chunk;
        std::uint32_t lineSize;  // with its '\n'
        std::uint64_t lineAt;
        std::uint64_t rawAt;  // the unfolded text, kept when it is a sort key
        std::uint32_t rawSize;
    };
    struct Chunk {
        std::vector<Row> rows;
        std::string lines;
        std::string raws;
    };
    struct File {
        const CSourceScanner* scanner;  // valid during Collect only
        std::string key;                // the lower-case path the columns sort by
        std::uint32_t project;          // index into projects_
    };

    void CollectChunk(std::size_t chunk);
    void CollectFile(Chunk& chunk, std::uint32_t fileIndex, std::string& raw,
                     std::string& narrow) const;
    std::uint32_t KeywordRank(std::string_view keyword) const;
    void RankFiles();
    bool Less(const Row& a, const Row& b) const;
    std::string_view Raw(const Row& row) const;
    std::string_view Text(const Row& row) const;

    Request request_;
    bool keepRaw_ = false;
    std::vector<std::string> keywords_;  // sorted
    std::vector<File> files_;
    std::vector<std::string> projects_;  // names, for JSON lines
    std::vector<Chunk> chunks_;
    std::vector<Row> order_;
    // Per file: the rank of its directory, name and extension.
    std::vector<std::uint32_t> ranks_[3];
};

}  // namespace qm::engine
