#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qm::platform {

// The help file part of a help path: "a.chm::/quillhlp.txt" gives a.chm and
// quillhlp.txt, "a.chm>PopupTopicWnd" gives a.chm and the window type.
struct HelpPath {
    std::string file;
    std::string inner;   // a file inside the help file, after "::/"
    std::string window;  // a window type, after ">"
};
HelpPath SplitHelpPath(const std::string& path);

// The text of `.topic id` in a popup file's text; ids are decimal or 0x hex.
std::optional<std::string> FindPopupText(const std::string& popupFile, std::uint32_t id);
// The page of help identifier `id` in the help file's context.txt.
std::optional<std::string> FindTopicPage(const std::string& helpFile, std::uint32_t id);

}  // namespace qm::platform
