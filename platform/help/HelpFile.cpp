/*
 * Takes help paths apart and looks up help identifiers in line-based text files. Both searches
 * read from the top and stop at the first match, and both compare numbers through ReadId, so "16"
 * and "0x10" name the same topic. A file that cannot be opened yields no lines and so no result.
 */
#include "platform/help/HelpFile.h"

#include <fstream>
#include <sstream>

namespace qm::platform {

namespace {
bool ReadId(const std::string& word, std::uint32_t& id) {
    try {
        std::size_t used = 0;
        unsigned long value = std::stoul(word, &used, 0);
        // `used` catches trailing characters, as in "12ab". The range check matters where unsigned
        // long has 64 bits. stoul throws when there are no digits or the value overflows.
        if (used != word.size() || value > 0xFFFFFFFFul) {
            return false;
        }
        id = static_cast<std::uint32_t>(value);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string TrimEnd(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}
}  // namespace

HelpPath SplitHelpPath(const std::string& path) {
    HelpPath parts;
    std::string rest = path;
    // The window is cut off first, so "a.chm::/p.txt>w" gives "a.chm", "p.txt" and "w".
    std::size_t window = rest.find('>');
    if (window != std::string::npos) {
        parts.window = rest.substr(window + 1);
        rest.resize(window);
    }
    std::size_t inner = rest.find("::/");
    if (inner != std::string::npos) {
        parts.inner = rest.substr(inner + 3);
        rest.resize(inner);
    }
    parts.file = rest;
    return parts;
}

std::optional<std::string> FindPopupText(const std::string& popupFile, std::uint32_t id) {
    std::ifstream in(popupFile);
    std::string line;
    bool inTopic = false;
    std::string text;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.rfind(".topic ", 0) == 0) {
            // The next ".topic" line ends the wanted text, even if it repeats the id.
            if (inTopic) {
                return TrimEnd(text);
            }
            std::uint32_t topic = 0;
            inTopic = ReadId(line.substr(7), topic) && topic == id;
            continue;
        }
        if (inTopic) {
            text += line + "\n";
        }
    }
    if (inTopic) {
        return TrimEnd(text);
    }
    return std::nullopt;
}

std::optional<std::string> FindTopicPage(const std::string& helpFile, std::uint32_t id) {
    std::ifstream in(helpFile + "/context.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string number, page;
        std::uint32_t topic = 0;
        // Both words must be read first: that makes `page` non-empty, as front() requires. A page
        // with ".." or a leading '/' is passed over and the search goes on.
        if (words >> number >> page && ReadId(number, topic) && topic == id &&
            page.find("..") == std::string::npos && page.front() != '/') {
            return helpFile + "/" + page;
        }
    }
    return std::nullopt;
}

}  // namespace qm::platform
