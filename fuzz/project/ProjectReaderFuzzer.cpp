// Input: the text of a project file (.dsp), read as the reader reads one.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/CProjectReader.h"
#include "fuzz/FuzzCheck.h"
#include "platform/fs/Path.h"

using qm::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qm::engine::CProjectReader reader;
    // The path is set before the text is read; the checks below expect absolute paths even when
    // the text holds relative ones.
    reader.SetPath("/work/app/App.dsp");
    const std::int32_t count = reader.ReadText(std::string(qm::fuzz::Text(data, size)));
    Check(count == static_cast<std::int32_t>(reader.Entries().size()));
    // Starting from 0 makes the first line number at least 1, and the strict comparison also
    // rejects two entries with the same number.
    std::int32_t previous = 0;
    for (const auto& [line, path] : reader.Entries()) {
        Check(line > previous);  // true line numbers, ascending
        previous = line;
        Check(qm::platform::IsAbsolutePath(path));  // a full path
        Check(path == qm::platform::AsciiLower(path));
        // The spelling kept for a line may differ from the stored path in letter case only.
        Check(qm::platform::AsciiLower(reader.SourceSpelling(line)) == path);
        const std::string_view ext = qm::platform::PathExtension(path);
        // One accepted extension is enough, in either case; with no match the entry should not
        // have been listed.
        bool listed = false;
        for (const std::string& accepted : reader.Extensions()) {
            listed = listed || qm::platform::AsciiEqualsIgnoreCase(ext, accepted);
        }
        Check(listed);
    }
    return 0;
}
