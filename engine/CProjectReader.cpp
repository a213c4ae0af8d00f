/*
 * Turns a project file's text into a map from line number to the lower-case full path of the
 * source named there. Text comes in through Execute, which loads the bound file, or through
 * ReadText, which is handed it; both end in Parse. SetPath has to come first, since relative
 * entries resolve against the directory it stores. A second map under the same line numbers keeps
 * each path's original case.
 */
#include "engine/CProjectReader.h"

#include <algorithm>
#include <cstring>

#include "engine/CQuillException.h"
#include "engine/SourceText.h"
#include "platform/fs/Path.h"

namespace qm::engine {

namespace {
const std::vector<std::string> kDefaultExtensions = {".cpp", ".hpp", ".c", ".h", ".cxx", ".hxx"};
}

CProjectReader::CProjectReader()
    : sourceMarker_("SOURCE="),
      extensions_(kDefaultExtensions),
      savedCurrentDirectory_(platform::CurrentDirectory()) {}

void CProjectReader::SetExtensions(std::vector<std::string> extensions) {
    extensions_ = extensions.empty() ? kDefaultExtensions : std::move(extensions);
}

std::vector<std::string> CProjectReader::ParseExtensions(std::string_view list) {
    std::vector<std::string> extensions;
    while (!list.empty()) {
        std::size_t semicolon = list.find(';');
        std::string_view item = list.substr(0, semicolon);
        // Without a semicolon, item has already taken the whole rest, so the emptied list ends the
        // loop.
        list =
            semicolon == std::string_view::npos ? std::string_view() : list.substr(semicolon + 1);
        while (!item.empty() && (item.front() == ' ' || item.front() == '*')) {
            item.remove_prefix(1);  // " .cpp", "*.cpp"
        }
        while (!item.empty() && item.back() == ' ') {
            item.remove_suffix(1);
        }
        // A bare "*" or "*." is stripped to nothing or to a lone dot and names no extension.
        if (item.empty() || item == ".") {
            continue;
        }
        // The dot is added when missing, so "cpp" and "*.cpp" both become ".cpp", the form Parse
        // compares with.
        extensions.push_back((item.front() == '.' ? "" : ".") + std::string(item));
    }
    return extensions.empty() ? kDefaultExtensions : extensions;
}

void CProjectReader::SetPath(std::string projectPath) {
    projectDirectory_ = platform::DirectoryOf(projectPath);
    SetTaskPath(std::move(projectPath));
}

const std::string& CProjectReader::SourceSpelling(std::int32_t line) const {
    static const std::string kNone;
    auto it = spellings_.find(line);
    return it == spellings_.end() ? kNone : it->second;
}

// Clears here because this path bypasses Run, which otherwise empties the old entries before
// Execute.
std::int32_t CProjectReader::ReadText(std::string content) {
    Clear();
    SourceText text;
    text.Assign(std::move(content));
    return Parse(text);
}

std::int32_t CProjectReader::Execute() {
    SourceText text;
    if (!text.Load(Path())) {
        throw CQuillFileWork();
    }
    return Parse(text);
}

std::int32_t CProjectReader::Parse(const SourceText& text) {
    // A project path without a directory part lies in the current directory.
    std::string base = projectDirectory_;
    // For a bare file name the directory is empty, so "." resolves to the directory saved at
    // construction, which is also the fallback when no full path can be formed.
    if (!platform::IsAbsolutePath(base)) {
        std::optional<std::string> full =
            platform::FullPath(base.empty() ? "." : base, savedCurrentDirectory_);
        base = full.value_or(savedCurrentDirectory_);
    }
    const std::string_view content = text.Content();
    std::int32_t count = 0;
    ReadCursor cursor(text);
    for (std::size_t pos = 0; pos < content.size();) {
        const Read read = cursor.At(pos);
        pos = read.end;
        std::string_view line = content.substr(read.start, read.searchEnd - read.start);
        std::size_t marker = line.find(sourceMarker_);
        if (marker == std::string_view::npos) {
            continue;
        }
        std::string_view source = line.substr(marker + sourceMarker_.size());
        // The line end goes first, so that a closing quote is the last character when Unquote sees
        // it.
        if (!source.empty() && source.back() == '\n') {
            source.remove_suffix(1);
        }
        source = platform::Unquote(source);
        std::string_view ext = platform::PathExtension(source);
        const bool accepted =
            everyExtension_ ||
            std::any_of(extensions_.begin(), extensions_.end(), [ext](const std::string& listed) {
                return platform::AsciiEqualsIgnoreCase(ext, listed);
            });
        if (!accepted) {
            continue;
        }
        std::optional<std::string> full = platform::FullPath(source, base);
        // Two reads of one long line: the first entry stays.
        if (full && Entries().emplace(read.line, platform::AsciiLower(*full)).second) {
            // Moving the path is safe only here, after the lower-case copy was made; count rises
            // only with a new entry and so matches the map's size.
            spellings_.emplace(read.line, std::move(*full));
            ++count;
        }
    }
    SetCount(count);
    return count;
}

}  // namespace qm::engine
