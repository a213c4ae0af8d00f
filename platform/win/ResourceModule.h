#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/Bitmap.h"
#include "platform/win/DialogTemplate.h"
#include "platform/win/Menu.h"

namespace qm::platform {

// The resources of a module as files by name ("dialogs/105_stl_debug.dlg",
// "menus/122_view.menu", "strings/strings.txt", "bitmaps/102_tree.xpm"),
// found by the number that begins the file name.
class ResourceModule {
public:
    void AddFile(std::string name, std::string_view bytes);
    const std::map<std::string, std::string_view>& Files() const { return files_; }
    // The file of resource `id` in `folder`, or empty when there is none.
    std::string FileOf(const std::string& folder, int id) const;

    // A failure's reason reads "file:line: reason", or "folder: no
    // resource id" when there is no such file.
    StatusOr<DialogTemplate> LoadDialog(int id) const;
    StatusOr<HMENU> LoadMenu(int id) const;
    StatusOr<HBITMAP> LoadBitmap(int id) const;
    // Every "id \"text\"" line of the files in strings/; empty when absent.
    std::string LoadString(int id) const;
    // Checks the string table; a failure reads "file:line: reason".
    Status CheckStrings() const;

private:
    // Fills `table` as far as the files read well.
    Status ReadStrings(std::map<int, std::string>& table) const;

    std::map<std::string, std::string_view> files_;  // the bytes live as long as the module
};

// The module whose resources dialogs and menus are made from (the
// framework's resource handle); set once by the module at start-up.
void SetResourceModule(std::shared_ptr<const ResourceModule> module);
std::shared_ptr<const ResourceModule> GetResourceModule();

}  // namespace qm::platform
