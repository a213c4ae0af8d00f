/*
 * Looks up dialogs, menus, bitmaps and strings in a map from file name to bytes and parses them on
 * each request. Numbered resources go through FileOf, which finds the file by the number its name
 * begins with; strings come from all files under strings/, read into one table. Failures are
 * reported as text that mostly names file and line. One current module is shared by the process
 * behind a mutex.
 */
#include "platform/win/ResourceModule.h"

#include <charconv>
#include <mutex>

namespace qm::platform {

namespace {
std::mutex moduleMutex;
std::shared_ptr<const ResourceModule> currentModule;

std::string Missing(const std::string& folder, int id) {
    return folder + ": no resource " + std::to_string(id);
}
}  // namespace

void ResourceModule::AddFile(std::string name, std::string_view bytes) {
    // Only the view is stored, so the bytes must outlive the module. Adding a name again replaces
    // its bytes.
    files_[std::move(name)] = bytes;
}

std::string ResourceModule::FileOf(const std::string& folder, int id) const {
    const std::string number = folder + "/" + std::to_string(id);
    // Names sharing the prefix are adjacent in the sorted map, but the wanted one need not come
    // first. For id 10, "dialogs/105_a.dlg" sorts before "dialogs/10_b.dlg"; its next character is
    // '5', so the loop goes on to the second.
    for (auto it = files_.lower_bound(number); it != files_.end(); ++it) {
        const std::string& name = it->first;
        if (name.compare(0, number.size(), number) != 0) {
            break;
        }
        char next = name.size() > number.size() ? name[number.size()] : '\0';
        if (next == '_' || next == '.') {
            return name;
        }
    }
    return {};
}

bool ResourceModule::LoadDialog(int id, DialogTemplate& result, std::string& error) const {
    std::string name = FileOf("dialogs", id);
    if (name.empty()) {
        error = Missing("dialogs", id);
        return false;
    }
    if (!ParseDialogTemplate(files_.at(name), name, result, error)) {
        return false;
    }
    // The number inside the file must agree with the one in its name, or a misnamed file would
    // load as the wrong dialog.
    if (result.id != id) {
        error = name + ":1: the file holds dialog " + std::to_string(result.id);
        return false;
    }
    return true;
}

bool ResourceModule::LoadMenu(int id, HMENU& result, std::string& error) const {
    std::string name = FileOf("menus", id);
    if (name.empty()) {
        error = Missing("menus", id);
        return false;
    }
    int found = 0;
    if (!ParseMenu(files_.at(name), name, found, result, error)) {
        return false;
    }
    if (found != id) {
        error = name + ":1: the file holds menu " + std::to_string(found);
        return false;
    }
    return true;
}

HBITMAP ResourceModule::LoadBitmap(int id, std::string& error) const {
    std::string name = FileOf("bitmaps", id);
    if (name.empty()) {
        error = Missing("bitmaps", id);
        return nullptr;
    }
    auto bitmap = std::make_shared<Bitmap>();
    if (!ParseXpm(files_.at(name), *bitmap, error)) {
        error = name + ":" + error.substr(5);  // "line N: ..." -> "file:N: ..."
        return nullptr;
    }
    return bitmap;
}

// Stops at the first bad line and leaves in the table what was read before it. Blank lines are
// skipped but still counted, so reported line numbers match the file.
bool ResourceModule::ReadStrings(std::map<int, std::string>& table, std::string& error) const {
    for (const auto& [name, bytes] : files_) {
        if (name.rfind("strings/", 0) != 0) {
            continue;
        }
        std::string_view text = bytes;
        for (int line = 1; !text.empty(); ++line) {
            std::size_t end = text.find('\n');
            std::string_view current = text.substr(0, end);
            // A last line without a newline empties the text, which ends the loop after that line.
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            std::vector<std::string> words;
            std::vector<bool> quoted;
            int id = 0;
            if (!SplitTemplateLine(current, words, quoted)) {
                error = name + ":" + std::to_string(line) + ": a quote is not closed";
                return false;
            }
            if (words.empty()) {
                continue;
            }
            const std::string& first = words[0];
            auto [stop, ec] = std::from_chars(first.data(), first.data() + first.size(), id);
            // The id must be a bare number and the text quoted. Comparing stop with the end of the
            // word refuses an id such as 12a, of which from_chars would accept the 12.
            if (words.size() != 2 || quoted[0] || !quoted[1] || ec != std::errc() ||
                stop != first.data() + first.size()) {
                error = name + ":" + std::to_string(line) + ": expected: id \"text\"";
                return false;
            }
            // emplace does not overwrite, and one table serves all files, so an id repeated in
            // another file is caught too.
            if (!table.emplace(id, words[1]).second) {
                error = name + ":" + std::to_string(line) + ": duplicate string " + first;
                return false;
            }
        }
    }
    return true;
}

std::string ResourceModule::LoadString(int id) const {
    std::map<int, std::string> table;
    std::string error;
    // The result is ignored on purpose of lookup: strings ahead of a bad line are still found, and
    // an unknown id gives an empty string.
    ReadStrings(table, error);
    auto found = table.find(id);
    return found == table.end() ? std::string() : found->second;
}

bool ResourceModule::CheckStrings(std::string& error) const {
    std::map<int, std::string> table;
    return ReadStrings(table, error);
}

void SetResourceModule(std::shared_ptr<const ResourceModule> module) {
    std::lock_guard guard(moduleMutex);
    currentModule = std::move(module);
}

std::shared_ptr<const ResourceModule> GetResourceModule() {
    std::lock_guard guard(moduleMutex);
    // The caller's copy keeps the module alive if another one is set meanwhile.
    return currentModule;
}

}  // namespace qm::platform
