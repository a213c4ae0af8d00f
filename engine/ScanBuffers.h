#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/CKeywordResults.h"
#include "engine/LineTextMap.h"
#include "engine/SourceReader.h"
#include "engine/SourceText.h"
#include "engine/TextIndex.h"

namespace qm::engine {

// What a source scan works in, kept by a thread that scans many files so
// that it allocates once: the read buffer, the window over it, the
// comment lines of a window before they are settled and a scan's lists. A local of the scan
// thread, never a thread-local one (that would keep a module that links the
// engine from ever being unloaded).
struct ScanBuffers {
    SourceReader reader;
    SourceText window;
    TextIndex index;
    LineTextMap slashes;
    LineTextMap blocks;
    // A scan's distinct keywords, each listed keyword's place among them,
    // each one's results, where its lines go and its count; the index's
    // literals; the findings' lines.
    std::vector<std::string_view> keywords;
    std::vector<std::size_t> slots;
    std::vector<CKeywordResults> results;
    std::vector<LineTextMap*> outs;
    std::vector<std::int32_t> counts;
    std::vector<std::string_view> literals;
    std::vector<const LineTextMap*> findings;
};

}  // namespace qm::engine
