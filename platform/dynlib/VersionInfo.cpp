#include "platform/dynlib/VersionInfo.h"

#include <charconv>
#include <sstream>

#include "platform/dynlib/ModuleSection.h"
#include "platform/fs/Path.h"

namespace qm::platform {

namespace {

// The whole text has to be hex digits that fit 16 bits: 0409 gives 1033, while 10000 or a 0x
// prefix fails.
bool ReadHex(const std::string& text, std::uint16_t& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

StatusOr<std::string> GetFileVersionInfo(const std::string& path) {
    return ReadModuleSection(path, kVersionSection);
}

std::vector<std::pair<std::uint16_t, std::uint16_t>> VerQueryTranslations(
    const std::string& block) {
    std::vector<std::pair<std::uint16_t, std::uint16_t>> pairs;
    std::istringstream lines(block);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string kind;
        std::string language;
        std::string codePage;
        std::uint16_t l = 0;
        std::uint16_t c = 0;
        if (words >> kind >> language >> codePage && kind == "Translation" &&
            ReadHex(language, l) && ReadHex(codePage, c)) {
            pairs.emplace_back(l, c);
        }
    }
    return pairs;
}

std::optional<std::string> VerQueryString(const std::string& block, const std::string& subBlock) {
    constexpr std::string_view kPrefix = "\\StringFileInfo\\";
    if (!subBlock.starts_with(kPrefix)) {
        return std::nullopt;
    }
    // For \StringFileInfo\040904b0\ProductVersion the table becomes 040904b0 and the name
    // ProductVersion.
    std::string rest = subBlock.substr(kPrefix.size());
    auto slash = rest.find('\\');
    if (slash == std::string::npos) {
        return std::nullopt;
    }
    std::string table = rest.substr(0, slash);
    std::string name = rest.substr(slash + 1);
    std::istringstream lines(block);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string lineTable;
        std::string lineName;
        // The table is hex, so its case is ignored; the name has to match exactly. The first
        // matching line wins.
        if (!(words >> lineTable >> lineName) || !AsciiEqualsIgnoreCase(lineTable, table) ||
            lineName != name) {
            continue;
        }
        std::string value;
        // Takes the rest of the line, so a value may contain spaces. A line with no value gives an
        // empty text, not none.
        std::getline(words >> std::ws, value);
        // The length test keeps a lone quote from counting as both ends.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        return value;
    }
    return std::nullopt;
}

}  // namespace qm::platform
