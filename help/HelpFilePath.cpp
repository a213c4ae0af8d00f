/*
 * Works out which help file to open and remembers it. HelpFilePath tries the remembered path, then
 * the module's record with its extension changed to chm, then the folders of SearchPath, and last
 * asks the user. pathMutex guards the remembered path and the module record. ModuleHelpPath and
 * SetModuleHelpPath lock it themselves, so calling them with it held would deadlock.
 */
#include "help/HelpFilePath.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/win/CommonDialogs.h"
#include "platform/win/MessageBox.h"

namespace qm::help {

namespace fs = std::filesystem;

namespace {
std::mutex pathMutex;
std::string found;
// A flag of its own, because an empty moduleRecord can be a valid, already computed result.
bool moduleRecordSet = false;
std::string moduleRecord;

// The module's own file (the add-in library, or the program it is linked
// into) with the framework's help extension.
std::string DefaultModuleHelpPath() {
    Dl_info info{};
    // Looking up this function's own address yields the file that contains this code: libaddin.so
    // becomes libaddin.HLP.
    if (dladdr(reinterpret_cast<void*>(&DefaultModuleHelpPath), &info) == 0 ||
        info.dli_fname == nullptr) {
        return {};
    }
    fs::path module = fs::absolute(info.dli_fname);
    return module.replace_extension(".HLP").string();
}

// The help file itself or its folder form (a folder named like the file).
bool Readable(const fs::path& path) {
    std::error_code error;
    // The error_code overloads make a missing or inaccessible path count as false instead of
    // throwing.
    return fs::is_regular_file(path, error) || fs::is_directory(path, error);
}

std::string SearchPath(const std::string& name) {
    std::vector<fs::path> folders;
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        // The running program's folder comes first, then the current folder, then PATH in its
        // order; the first hit wins.
        folders.push_back(program.parent_path());
    }
    folders.push_back(fs::current_path(error));
    if (const char* path = std::getenv("PATH")) {
        std::string list = path;
        for (std::size_t start = 0; start <= list.size();) {
            std::size_t end = list.find(':', start);
            end = end == std::string::npos ? list.size() : end;
            // Empty parts are skipped: "/a::/b" adds two folders.
            if (end > start) {
                folders.emplace_back(list.substr(start, end - start));
            }
            start = end + 1;
        }
    }
    for (const auto& folder : folders) {
        if (!folder.empty() && Readable(folder / name)) {
            return fs::absolute(folder / name).string();
        }
    }
    return {};
}

std::string AskUser(const std::string& name) {
    std::string question = kCannotFindHelp;
    // kCannotFindHelp must contain "%s"; without it find returns npos and replace throws.
    question.replace(question.find("%s"), 2, name);
    if (platform::MessageBox(platform::HWND(), question, "Warning",
                             platform::MB_YESNO | platform::MB_ICONWARNING) != platform::IDYES) {
        return {};
    }
    platform::OPENFILENAME request;
    request.filter = "HTML Help Files (*.chm)|*.chm||";
    request.defaultExtension = ".chm";
    request.file = name;
    request.Flags =
        platform::OFN_FILEMUSTEXIST | platform::OFN_PATHMUSTEXIST | platform::OFN_HIDEREADONLY;
    return platform::GetOpenFileName(request) ? request.file : std::string();
}
}  // namespace

std::string ModuleHelpPath() {
    std::lock_guard guard(pathMutex);
    if (!moduleRecordSet) {
        moduleRecord = DefaultModuleHelpPath();
        moduleRecordSet = true;
    }
    return moduleRecord;
}

void SetModuleHelpPath(std::string path) {
    std::lock_guard guard(pathMutex);
    moduleRecord = std::move(path);
    moduleRecordSet = true;
}

void ForgetHelpFilePath() {
    std::lock_guard guard(pathMutex);
    found.clear();
}

std::string HelpFilePath() {
    {
        // The inner scope releases the lock before ModuleHelpPath takes it again.
        std::lock_guard guard(pathMutex);
        if (!found.empty()) {
            return found;
        }
    }
    std::string path = ModuleHelpPath();
    // The comparison is case-sensitive, so a record ending in "hlp" is kept as it is. The changed
    // path is stored back, so later calls to ModuleHelpPath return the chm name.
    if (path.size() >= 3 && path.compare(path.size() - 3, 3, "HLP") == 0) {
        path.replace(path.size() - 3, 3, "chm");
        SetModuleHelpPath(path);
    }
    if (!Readable(path)) {
        const std::string name = fs::path(path).filename().string();
        // An empty record gives an empty name, and then there is neither a search nor a question.
        path = name.empty() ? std::string() : SearchPath(name);
        if (path.empty() && !name.empty()) {
            path = AskUser(name);  // outside the lock: the question is modal
        }
    }
    std::lock_guard guard(pathMutex);
    // An empty result does not count as remembered, so the next call searches, and may ask, again.
    found = path;
    return found;
}

}  // namespace qm::help
