#include "options/pages/CShtWorkspace.h"

#include <map>

#include "engine/CQuillException.h"
#include "options/pages/PageText.h"
#include "platform/text/Ascii.h"
#include "platform/win/DataExchange.h"
#include "platform/win/ResourceModule.h"
#include "platform/win/TreeView.h"

namespace qm::options {

using namespace platform;

namespace {

// The path without its directories (either slash).
std::string FileNameOf(const std::string& path) {
    std::size_t slash = path.find_last_of("/\\");
    // Both "C:\work\app.cpp" and "work/app.cpp" give "app.cpp"; a path that ends in a slash gives
    // an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::shared_ptr<const ImageList> TreeImages() {
    auto module = GetResourceModule();
    if (!module) {
        return nullptr;
    }
    StatusOr<HBITMAP> bitmap = module->LoadBitmap(CShtWorkspace::kTreeBitmap);
    if (!bitmap) {
        return nullptr;
    }
    return std::make_shared<const ImageList>(*bitmap, 18, 4, RGB(255, 0, 255));
}

}  // namespace

int WorkspaceFileImage(const std::string& fileName) {
    // The test is case-sensitive and not tied to the end: "view.hpp" gets the header image,
    // "VIEW.H" the source image.
    return fileName.find(".h") != std::string::npos ? CShtWorkspace::kHeaderImage
                                                    : CShtWorkspace::kSourceImage;
}

CShtWorkspace::CShtWorkspace(SettingsStore* store,
                             std::shared_ptr<engine::CKeywordDatabase> database)
    : CHHPropPage(kTemplate, kHelpId),
      SettingsSection(Keys::kWorkspacePage, store),
      database_(std::move(database)) {
    useControlId = 1;
    SetCaption("Workspace");
}

void CShtWorkspace::LoadSettings() {
    if (Store() != nullptr) {
        activeOnly = GetInt(Keys::kActiveOnly);
    }
}

void CShtWorkspace::SaveSettings() {
    if (Store() != nullptr) {
        SetInt(Keys::kActiveOnly, activeOnly);
    }
}

void CShtWorkspace::DoDataExchange(DataExchange& dx) {
    DDX_Check(dx, kActiveOnlyCheck, activeOnly);
    DDX_Text(dx, kFilePathEdit, filePath);
}

bool CShtWorkspace::OnInitDialog() {
    CHHPropPage::OnInitDialog();
    LoadSettings();
    // Without a database the tree and the three counts are left as the template made them.
    if (database_) {
        FillTree();
        ShowCounts();
    }
    UpdateData(false);
    return true;
}

void CShtWorkspace::OnDestroy() {
    UpdateDataQuietly();  // a refused value is not stored, and no box shows as the page goes
    SaveSettings();
    CHHPropPage::OnDestroy();
}

void CShtWorkspace::FillTree() {
    auto* tree = Item<TreeView>(kTree);
    if (tree == nullptr) {
        return;
    }
    tree->SetImageList(TreeImages());
    projectCount = fileCount = findingCount = 0;
    // The tree keys paths in lower case; the page shows them as spelled on
    // disk (a lower-cased path may name no file at all).
    std::map<std::string, std::string> projectSpelling;
    for (const std::string& spelling : database_->ProjectSpellings()) {
        projectSpelling.emplace(AsciiLower(spelling), spelling);
    }
    auto state = database_->Lock();
    try {
        state->tree.Walk([&](auto& project) {
            auto spelled = projectSpelling.find(project.first);
            const std::string& projectPath =
                spelled != projectSpelling.end() ? spelled->second : project.first;
            HTREEITEM root =
                tree->InsertItem(FileNameOf(projectPath), kProjectImage, kProjectImage, TVI_ROOT);
            paths.push_back(projectPath);
            tree->SetItemData(root, paths.size() - 1);
            for (auto& [path, scanner] : project.second) {
                const std::string& display = scanner.DisplayPath();
                std::string name = FileNameOf(display);
                int image = WorkspaceFileImage(name);
                HTREEITEM item = tree->InsertItem(name, image, image, root);
                paths.push_back(display);
                tree->SetItemData(item, paths.size() - 1);
                ++fileCount;
                // Each keyword's results by themselves, so a file without
                // findings counts none and the walk goes on; the parse's own
                // all-comments entry is no keyword of the user's.
                for (const auto& [keyword, results] : scanner.Entries()) {
                    if (keyword != engine::kAllComments) {
                        findingCount += results.Count();
                    }
                }
            }
            ++projectCount;
        });
    } catch (const engine::CQuillException&) {
        // An empty database ends the filling; the counts keep what they reached.
    }
}

void CShtWorkspace::ShowCounts() {
    SetItemText(Handle(), kProjectCount, std::to_string(projectCount));
    SetItemText(Handle(), kFileCount, std::to_string(fileCount));
    SetItemText(Handle(), kFindingCount, std::to_string(findingCount));
}

bool CShtWorkspace::OnNotify(int id, NMHDR& header, LRESULT& result) {
    if (id == kTree && header.code == TVN_SELCHANGED) {
        const auto& change = reinterpret_cast<const NMTREEVIEW&>(header);
        auto* tree = Item<TreeView>(kTree);
        // When no item is newly selected, the path shown last stays.
        if (tree != nullptr && change.itemNew != 0) {
            std::uintptr_t index = tree->GetItemData(change.itemNew);
            if (index < paths.size()) {
                filePath = paths[index];
                // Written straight to the edit control: UpdateData(false) would also set the check
                // box from activeOnly, which may be older than the user's last click.
                SetItemText(Handle(), kFilePathEdit, filePath);
            }
        }
        return true;
    }
    return CHHPropPage::OnNotify(id, header, result);
}

}  // namespace qm::options
