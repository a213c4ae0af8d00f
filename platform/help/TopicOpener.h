#pragma once

#include <functional>
#include <string>

namespace qm::platform {

// Opens a help page with the desktop's handler (xdg-open, given the path
// as its one argument: no shell is involved); `window` is the help window
// type asked for (empty: the file's default window). A test or a front end
// may put its own opener in place; returns the previous one.
using TopicOpener = std::function<bool(const std::string& page, const std::string& window)>;
TopicOpener SetTopicOpener(TopicOpener opener);
bool OpenTopic(const std::string& page, const std::string& window);

}  // namespace qm::platform
