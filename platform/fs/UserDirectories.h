#pragma once

#include <string>
#include <string_view>

namespace qm::platform {

// The XDG base directory `xdgVariable` names (XDG_CONFIG_HOME, XDG_STATE_HOME)
// when it holds an absolute path, else `homeRelative` (".config",
// ".local/state") under the home directory: $HOME, else the password
// database's entry, else /tmp.
std::string UserDirectory(const char* xdgVariable, std::string_view homeRelative);

}  // namespace qm::platform
