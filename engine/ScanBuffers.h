#pragma once

#include "engine/LineTextMap.h"
#include "engine/SourceReader.h"
#include "engine/SourceText.h"
#include "engine/TextIndex.h"

namespace qm::engine {

// What a source scan works in, kept by a thread that scans many files so
// that it allocates once: the read buffer, the window over it and the
// comment lines of a window before they are settled. A local of the scan
// thread, never a thread-local one (that would keep a module that links the
// engine from ever being unloaded).
struct ScanBuffers {
    SourceReader reader;
    SourceText window;
    TextIndex index;
    LineTextMap slashes;
    LineTextMap blocks;
};

}  // namespace qm::engine
