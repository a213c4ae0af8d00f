/*
 * Holds one finding, formats it as an output line and orders it against others. The constructor
 * splits the path once and keeps a lower-case copy of the whole, from which Column cuts the path
 * keys that Less compares.
 */
#include "engine/CFinding.h"

#include "engine/FoldWhiteSpace.h"
#include "platform/fs/Path.h"
#include "platform/text/Encoding.h"

namespace qm::engine {

namespace {

constexpr std::size_t kLineLimit = 8191;

}  // namespace

CFinding::CFinding(std::int32_t line, std::string_view sourcePath, std::string keyword,
                   std::string text, const std::vector<FindingColumn>& sortKeys)
    : line_(line), keyword_(std::move(keyword)), text_(std::move(text)), sortKeys_(&sortKeys) {
    platform::PathParts parts = platform::SplitPath(sourcePath);
    directory_ = parts.drive + parts.dir;
    fileName_ = std::move(parts.name);
    extension_ = std::move(parts.ext);
    lowerPath_ = platform::AsciiLower(directory_ + fileName_ + extension_);
}

std::string CFinding::Format() const {
    std::string line = directory_ + fileName_ + extension_ + "(" + std::to_string(line_) +
                       "): " + keyword_ + " : ";
    AppendFolded(line, text_);
    // The limit covers the whole line, path and keyword included, not just the text.
    if (line.size() > kLineLimit) {
        // Never cut inside a UTF-8 character: half of one would print as
        // two stray Windows-1252 characters.
        line.resize(platform::Utf8SafeCut(line, kLineLimit));
    }
    return line;
}

std::string_view CFinding::Column(FindingColumn column) const {
    switch (column) {
        case FindingColumn::FileName:
            // Lowering ASCII letters keeps every length, so the original parts give the offsets:
            // for C:\Src\Main.cpp the directory has 7 bytes and the name 4, so this yields "main".
            return std::string_view(lowerPath_).substr(directory_.size(), fileName_.size());
        case FindingColumn::FileDirectory:
            return std::string_view(lowerPath_).substr(0, directory_.size());
        case FindingColumn::FileExtension:
            return std::string_view(lowerPath_).substr(directory_.size() + fileName_.size());
        case FindingColumn::SearchKeyword:
            return keyword_;
        case FindingColumn::SearchResults:
            return text_;
        case FindingColumn::Unknown:
            // An empty view on both sides compares equal, so an Unknown key passes the decision to
            // the next one.
            break;
    }
    return {};
}

bool CFinding::Less(const CFinding& other) const {
    for (FindingColumn key : *sortKeys_) {
        // std::string_view compares bytes as unsigned values, a prefix first.
        int order = Column(key).compare(other.Column(key));
        // The first key that differs decides; later keys only break ties.
        if (order != 0) {
            return order < 0;
        }
    }
    return false;
}

}  // namespace qm::engine
