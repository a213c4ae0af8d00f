/*
 * Keeps a tree as one flat list of items. An item's handle is its index plus one, and each item
 * stores its parent's handle, so the hierarchy is read back by following or scanning parent
 * values. Find turns a handle into an item, and the item lookups go through it. Items are only
 * appended or cleared together, so a handle keeps its meaning until DeleteAllItems, after which
 * new items reuse the same numbers.
 */
#include "platform/win/TreeView.h"

namespace qm::platform {

TreeView::TreeView(int id, DWORD style) : Control(kClassName, id, "", style) {}

// Null for 0 and for handles past the end. The pointer goes into the vector, so an insertion or a
// clear can leave it dangling; use it at once.
const TreeView::Item* TreeView::Find(HTREEITEM item) const {
    return item >= 1 && item <= items_.size() ? &items_[item - 1] : nullptr;
}

HTREEITEM TreeView::InsertItem(const std::string& text, int image, int selectedImage,
                               HTREEITEM parent) {
    // TVI_ROOT is 0, which Find rejects, so it has to be let through before the lookup.
    if (parent != TVI_ROOT && Find(parent) == nullptr) {
        return 0;
    }
    items_.push_back(Item{text, image, selectedImage, 0, parent});
    // The size after the append equals the new index plus one. Inserting A at the root, B under A
    // and C at the root gives handles 1, 2 and 3.
    return items_.size();
}

bool TreeView::DeleteAllItems() {
    items_.clear();
    // The old handle would otherwise point at whichever item next takes its number.
    selected_ = 0;
    return true;
}

std::string TreeView::GetItemText(HTREEITEM item) const {
    const Item* found = Find(item);
    return found ? found->text : std::string();
}

bool TreeView::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
    const Item* found = Find(item);
    if (!found) {
        return false;
    }
    image = found->image;
    selectedImage = found->selectedImage;
    return true;
}

bool TreeView::SetItemData(HTREEITEM item, std::uintptr_t data) {
    if (!Find(item)) {
        return false;
    }
    items_[item - 1].data = data;
    return true;
}

std::uintptr_t TreeView::GetItemData(HTREEITEM item) const {
    const Item* found = Find(item);
    return found ? found->data : 0;
}

HTREEITEM TreeView::GetParentItem(HTREEITEM item) const {
    const Item* found = Find(item);
    // A root item and an unknown handle both give 0.
    return found ? found->parent : 0;
}

std::vector<HTREEITEM> TreeView::GetChildren(HTREEITEM item) const {
    std::vector<HTREEITEM> children;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // This scans the whole list, so the cost grows with the total item count. With A=1, B=2
        // under A and C=3, asking for 0 gives {1, 3} and asking for 1 gives {2}.
        if (items_[i].parent == item) {
            children.push_back(i + 1);
        }
    }
    return children;
}

// Changes the selection without notifying the parent; 0 clears it.
bool TreeView::SelectItem(HTREEITEM item) {
    if (item != 0 && !Find(item)) {
        return false;
    }
    selected_ = item;
    return true;
}

bool TreeView::UserSelect(HTREEITEM item) {
    if (!UserCanAct() || !Find(item)) {
        return false;
    }
    NMTREEVIEW change;
    change.itemOld = selected_;
    change.itemNew = item;
    // The selection is stored before the notification, so a handler that calls GetSelectedItem
    // sees the new item. Choosing the item already selected still notifies, with equal old and new
    // handles.
    selected_ = item;
    NotifyParent(change.hdr, TVN_SELCHANGED);
    return true;
}

}  // namespace qm::platform
