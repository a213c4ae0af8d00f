/*
 * Copies the Code::Blocks plugin's files into a configuration's folders and takes them out again.
 * PluginFiles::In checks that the built files exist. UserData or Users then works out three target
 * folders, which Install, Uninstall and Installed share. All file system calls use the error_code
 * forms, so a failure comes back as a Status or as false.
 */
#include "cli/codeblocks/PluginFolder.h"

#include <cstdlib>

namespace qm::cli {

namespace fs = std::filesystem;

namespace {

constexpr char kLibrary[] = "libquillmark-codeblocks.so";
constexpr char kArchive[] = "quillmark-codeblocks.zip";
constexpr char kSeed[] = "codeblocks-seed.conf";
constexpr char kConfigFile[] = "default.conf";

// Only an absolute path counts: an unset, empty or relative variable falls back to `fallback`
// below HOME, or below / when HOME is unset too.
fs::path XdgFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') {
        return value;
    }
    const char* home = std::getenv("HOME");
    return fs::path(home != nullptr ? home : "/") / fallback;
}

Status Copy(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // Beside it first, then over it: a running Code::Blocks keeps the old one mapped.
    const fs::path temp = to.string() + ".new";
    // The temporary name lies in the target's own folder, so the rename stays within one file
    // system and replaces the old file in one step. overwrite_existing lets a leftover .new file
    // be written over.
    fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec);
    if (!ec) {
        fs::rename(temp, to, ec);
    }
    if (ec) {
        // This reuses `ec` and so overwrites the first error, which is why the message names only
        // the two paths.
        fs::remove(temp, ec);
        return Status::Error("cannot copy " + from.string() + " to " + to.string());
    }
    return {};
}

}  // namespace

StatusOr<PluginFiles> PluginFiles::In(const fs::path& folder) {
    PluginFiles files{folder / kLibrary, folder / kArchive, folder / kSeed};
    for (const fs::path& file : {files.library, files.archive, files.seed}) {
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) {
            return Status::Error("this build has no Code::Blocks plugin (no " + file.string() +
                                 "; install codeblocks-dev and libtinyxml-dev and build again)");
        }
    }
    return files;
}

CodeBlocksFolder CodeBlocksFolder::UserData(const fs::path& folder) {
    const fs::path data = folder / "share" / "codeblocks";
    return {folder, data, data / "plugins"};
}

CodeBlocksFolder CodeBlocksFolder::Users() {
    const fs::path data = XdgFolder("XDG_DATA_HOME", ".local/share") / "codeblocks";
    return {XdgFolder("XDG_CONFIG_HOME", ".config") / "codeblocks", data, data / "plugins"};
}

Status CodeBlocksFolder::Install(const PluginFiles& files, bool seed) const {
    std::error_code ec;
    for (const fs::path& folder : {config, data, plugins}) {
        // A folder that is already there is no error, so installing again passes through here.
        fs::create_directories(folder, ec);
        if (ec) {
            return Status::Error("cannot make " + folder.string() + ": " + ec.message());
        }
    }
    QM_RETURN_IF_ERROR(Copy(files.library, plugins / kLibrary));
    QM_RETURN_IF_ERROR(Copy(files.archive, data / kArchive));
    // An existing default.conf is never replaced, so the user's settings survive a reinstall.
    if (seed && !fs::exists(config / kConfigFile, ec)) {
        QM_RETURN_IF_ERROR(Copy(files.seed, config / kConfigFile));
    }
    return {};
}

StatusOr<bool> CodeBlocksFolder::Uninstall() const {
    bool removed = false;
    for (const fs::path& file : {plugins / kLibrary, data / kArchive}) {
        std::error_code ec;
        // Removing a missing file gives false without an error, so a second uninstall succeeds and
        // returns false. The folders and default.conf stay.
        const bool gone = fs::remove(file, ec);
        if (ec) {
            return Status::Error("cannot remove " + file.string() + ": " + ec.message());
        }
        removed = removed || gone;
    }
    return removed;
}

bool CodeBlocksFolder::Installed() const {
    std::error_code ec;
    // Both files are needed; a copy that stopped after the library does not count as installed.
    return fs::exists(plugins / kLibrary, ec) && fs::exists(data / kArchive, ec);
}

}  // namespace qm::cli
