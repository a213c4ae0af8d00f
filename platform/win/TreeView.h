#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win/Bitmap.h"
#include "platform/win/Control.h"

namespace qm::platform {

using HTREEITEM = std::uintptr_t;  // 0: no item
inline constexpr HTREEITEM TVI_ROOT = 0;
inline constexpr HTREEITEM TVI_LAST = ~HTREEITEM{1};

// TVN_SELCHANGED's record.
struct NMTREEVIEW {
    NMHDR hdr;
    HTREEITEM itemOld = 0;
    HTREEITEM itemNew = 0;
};

// A tree view: items with a text, an image, a selected image and item
// data, children in insertion order, one selected item, an image list.
class TreeView : public Control {
public:
    static constexpr const char* kClassName = "SysTreeView32";

    TreeView(int id, DWORD style);

    // Appends under `parent` (TVI_ROOT: a root item).
    HTREEITEM InsertItem(const std::string& text, int image, int selectedImage,
                         HTREEITEM parent = TVI_ROOT);
    bool DeleteAllItems();
    int GetCount() const { return static_cast<int>(items_.size()); }
    std::string GetItemText(HTREEITEM item) const;
    bool GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
    bool SetItemData(HTREEITEM item, std::uintptr_t data);
    std::uintptr_t GetItemData(HTREEITEM item) const;
    HTREEITEM GetParentItem(HTREEITEM item) const;
    // The children of `item` (TVI_ROOT: the root items) in order.
    std::vector<HTREEITEM> GetChildren(HTREEITEM item) const;
    bool SelectItem(HTREEITEM item);
    HTREEITEM GetSelectedItem() const { return selected_; }
    void SetImageList(std::shared_ptr<const ImageList> images) { images_ = std::move(images); }
    const std::shared_ptr<const ImageList>& GetImageList() const { return images_; }

    // The user clicks `item`: TVN_SELCHANGED.
    bool UserSelect(HTREEITEM item);

private:
    struct Item {
        std::string text;
        int image = 0;
        int selectedImage = 0;
        std::uintptr_t data = 0;
        HTREEITEM parent = TVI_ROOT;
    };
    const Item* Find(HTREEITEM item) const;

    std::vector<Item> items_;  // handle = index + 1
    HTREEITEM selected_ = 0;
    std::shared_ptr<const ImageList> images_;
};

}  // namespace qm::platform
