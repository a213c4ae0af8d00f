#include "engine/CProjectReader.h"

#include <cstring>

#include "engine/CQuillException.h"
#include "engine/SourceText.h"
#include "platform/fs/Path.h"

namespace qm::engine {

CProjectReader::CProjectReader()
    : sourceMarker_("SOURCE="),
      extensions_{".cpp", ".hpp", ".c", ".h", ".cxx", ".hxx"},
      savedCurrentDirectory_(platform::CurrentDirectory()) {}

void CProjectReader::SetPath(std::string projectPath) {
    projectDirectory_ = platform::DirectoryOf(projectPath);
    SetTaskPath(std::move(projectPath));
}

const std::string& CProjectReader::SourceSpelling(std::int32_t line) const {
    static const std::string kNone;
    auto it = spellings_.find(line);
    return it == spellings_.end() ? kNone : it->second;
}

std::int32_t CProjectReader::Execute() {
    SourceText text;
    if (!text.Load(Path())) {
        throw CQuillFileWork();
    }
    // A project path without a directory part lies in the current directory.
    std::string base = projectDirectory_;
    if (!platform::IsAbsolutePath(base)) {
        std::optional<std::string> full =
            platform::FullPath(base.empty() ? "." : base, savedCurrentDirectory_);
        base = full.value_or(savedCurrentDirectory_);
    }
    const std::string_view content = text.Content();
    std::int32_t count = 0;
    for (std::size_t read = 0; read < text.ReadCount(); ++read) {
        const std::size_t start = text.ReadStart(read);
        std::string_view line = content.substr(start, text.SearchEnd(read) - start);
        std::size_t marker = line.find(sourceMarker_);
        if (marker == std::string_view::npos) {
            continue;
        }
        std::string_view source = line.substr(marker + sourceMarker_.size());
        if (!source.empty() && source.back() == '\n') {
            source.remove_suffix(1);
        }
        source = platform::Unquote(source);
        std::string_view ext = platform::PathExtension(source);
        for (const std::string& accepted : extensions_) {
            if (!platform::AsciiEqualsIgnoreCase(ext, accepted)) {
                continue;
            }
            if (std::optional<std::string> full = platform::FullPath(source, base)) {
                const auto number = static_cast<std::int32_t>(read + 1);
                Entries().emplace(number, platform::AsciiLower(*full));
                spellings_.emplace(number, std::move(*full));
                ++count;
            }
            break;
        }
    }
    SetCount(count);
    return count;
}

}  // namespace qm::engine
