#pragma once

#include <filesystem>
#include <string>

#include "platform/status/Status.h"

namespace qm::cli {

// The plugin's files as the build leaves them beside the quillmark
// program: the library, its resource archive (the manifest) and the
// configuration a folder of a run's own starts from.
struct PluginFiles {
    std::filesystem::path library;  // libquillmark-codeblocks.so
    std::filesystem::path archive;  // quillmark-codeblocks.zip
    std::filesystem::path seed;     // codeblocks-seed.conf

    // Beside `folder`; fails naming the first one missing.
    static StatusOr<PluginFiles> In(const std::filesystem::path& folder);
};

// Where one Code::Blocks configuration keeps its plugins: a folder given
// as --user-data-dir keeps the configuration in it and the data below
// share/codeblocks; the user's own keeps them in $XDG_CONFIG_HOME/codeblocks
// and $XDG_DATA_HOME/codeblocks (~/.config, ~/.local/share).
struct CodeBlocksFolder {
    std::filesystem::path config;   // holds default.conf
    std::filesystem::path data;     // holds the plugins' archives
    std::filesystem::path plugins;  // holds the plugins' libraries

    static CodeBlocksFolder UserData(const std::filesystem::path& folder);
    static CodeBlocksFolder Users();

    // Copies the plugin in (replacing an older copy); seeds the
    // configuration when there is none yet, so a first start asks nothing.
    Status Install(const PluginFiles& files, bool seed) const;
    // Removes the plugin's files; whether there were any.
    StatusOr<bool> Uninstall() const;
    bool Installed() const;
};

}  // namespace qm::cli
