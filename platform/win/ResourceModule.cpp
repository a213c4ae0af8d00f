/*
 * Finds resources in a map of file names to bytes and turns them into dialogs, menus, bitmaps and
 * strings. The three loaders share one path: FileOf picks the file by its number, a parser reads
 * it, and a failure comes back as a Status. Strings differ, as ReadStrings walks the files under
 * strings/ into one table for LoadString and CheckStrings. Files are added before
 * SetResourceModule, which shares the module as const.
 */
#include "platform/win/ResourceModule.h"

#include <charconv>
#include <mutex>

namespace qm::platform {

namespace {
std::mutex moduleMutex;
std::shared_ptr<const ResourceModule> currentModule;

Status Missing(const std::string& folder, int id) {
    return Status::Error(folder + ": no resource " + std::to_string(id));
}
}  // namespace

void ResourceModule::AddFile(std::string name, std::string_view bytes) {
    // Only a view is kept, so the caller's bytes must outlive the module. A second file of the
    // same name replaces the first.
    files_[std::move(name)] = bytes;
}

std::string ResourceModule::FileOf(const std::string& folder, int id) const {
    const std::string number = folder + "/" + std::to_string(id);
    for (auto it = files_.lower_bound(number); it != files_.end(); ++it) {
        const std::string& name = it->first;
        if (name.compare(0, number.size(), number) != 0) {
            break;
        }
        // A search for 10 meets "dialogs/105_a.dlg" before "dialogs/10_b.dlg", as '5' sorts before
        // '_'. The character after the number tells them apart, and the loop goes on past 105.
        char next = name.size() > number.size() ? name[number.size()] : '\0';
        if (next == '_' || next == '.') {
            return name;
        }
    }
    return {};
}

StatusOr<DialogTemplate> ResourceModule::LoadDialog(int id) const {
    std::string name = FileOf("dialogs", id);
    if (name.empty()) {
        return Missing("dialogs", id);
    }
    StatusOr<DialogTemplate> result = ParseDialogTemplate(files_.at(name), name);
    // The number inside the file must agree with the one in its name. A parse error skips this
    // test and is returned below unchanged.
    if (result && result->id != id) {
        return Status::Error(name + ":1: the file holds dialog " + std::to_string(result->id));
    }
    return result;
}

StatusOr<HMENU> ResourceModule::LoadMenu(int id) const {
    std::string name = FileOf("menus", id);
    if (name.empty()) {
        return Missing("menus", id);
    }
    StatusOr<MenuResource> result = ParseMenu(files_.at(name), name);
    if (!result) {
        return result.status();
    }
    if (result->id != id) {
        return Status::Error(name + ":1: the file holds menu " + std::to_string(result->id));
    }
    return result->menu;
}

StatusOr<HBITMAP> ResourceModule::LoadBitmap(int id) const {
    std::string name = FileOf("bitmaps", id);
    if (name.empty()) {
        return Missing("bitmaps", id);
    }
    StatusOr<Bitmap> bitmap = ParseXpm(files_.at(name));
    if (!bitmap) {
        // "line N: ..." -> "file:N: ..."
        return Status::Error(name + ":" + bitmap.status().Message().substr(5));
    }
    return HBITMAP(std::make_shared<Bitmap>(std::move(bitmap).value()));
}

Status ResourceModule::ReadStrings(std::map<int, std::string>& table) const {
    for (const auto& [name, bytes] : files_) {
        if (name.rfind("strings/", 0) != 0) {
            continue;
        }
        std::string_view text = bytes;
        for (int line = 1; !text.empty(); ++line) {
            auto fail = [&, &name = name](const std::string& why) {
                return Status::Error(name + ":" + std::to_string(line) + ": " + why);
            };
            std::size_t end = text.find('\n');
            std::string_view current = text.substr(0, end);
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            std::vector<std::string> words;
            std::vector<bool> quoted;
            int id = 0;
            if (!SplitTemplateLine(current, words, quoted)) {
                return fail("a quote is not closed");
            }
            if (words.empty()) {
                continue;
            }
            const std::string& first = words[0];
            auto [stop, ec] = std::from_chars(first.data(), first.data() + first.size(), id);
            // from_chars alone would take "12a" as 12, so the number must also end where the word
            // ends. Testing the word count first keeps quoted[1] from being read on a one-word
            // line.
            if (words.size() != 2 || quoted[0] || !quoted[1] || ec != std::errc() ||
                stop != first.data() + first.size()) {
                return fail("expected: id \"text\"");
            }
            // One table serves all the files, so an id repeated in another file fails too, and the
            // first text stays.
            if (!table.emplace(id, words[1]).second) {
                return fail("duplicate string " + first);
            }
        }
    }
    return {};
}

std::string ResourceModule::LoadString(int id) const {
    std::map<int, std::string> table;
    // A damaged table still gives the strings before the damage.
    ReadStrings(table).Ignore();
    auto found = table.find(id);
    return found == table.end() ? std::string() : found->second;
}

Status ResourceModule::CheckStrings() const {
    std::map<int, std::string> table;
    return ReadStrings(table);
}

void SetResourceModule(std::shared_ptr<const ResourceModule> module) {
    std::lock_guard guard(moduleMutex);
    currentModule = std::move(module);
}

std::shared_ptr<const ResourceModule> GetResourceModule() {
    std::lock_guard guard(moduleMutex);
    // The copy is made under the lock and keeps the module alive for the caller even if another
    // one is set meanwhile.
    return currentModule;
}

}  // namespace qm::platform
