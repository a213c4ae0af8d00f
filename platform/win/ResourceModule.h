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

    bool LoadDialog(int id, DialogTemplate& result, std::string& error) const;
    bool LoadMenu(int id, HMENU& result, std::string& error) const;
    HBITMAP LoadBitmap(int id, std::string& error) const;
    // Every "id \"text\"" line of the files in strings/; empty when absent.
    std::string LoadString(int id) const;
    // Checks the string table (false with "file:line: reason").
    bool CheckStrings(std::string& error) const;

private:
    bool ReadStrings(std::map<int, std::string>& table, std::string& error) const;

    std::map<std::string, std::string_view> files_;  // the bytes live as long as the module
};

// The module whose resources dialogs and menus are made from (the
// framework's resource handle); set once by the module at start-up.
void SetResourceModule(std::shared_ptr<const ResourceModule> module);
std::shared_ptr<const ResourceModule> GetResourceModule();

}  // namespace qm::platform
