/*
 * Shows a model tree view in a wxTreeCtrl and passes the user's selections back to the model. On
 * each sync, Read flattens the model into a list of Shown records, which is compared with the list
 * of the sync before. A changed set of items rebuilds the control, while changed texts or images
 * are written in place. ids_ leads from a model handle to its row in the control, and the
 * TreeItemHandle on the row leads back.
 */
#include "platform/wx/peers/TreePeer.h"

#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include <string>
#include <vector>

#include "platform/win/TreeView.h"
#include "platform/wx/WxBitmap.h"
#include "platform/wx/peers/PeerText.h"

namespace qm::platform::wx {

namespace {

// Ties a row of the control to its model handle. The control owns it and deletes it together with
// the row.
class TreeItemHandle : public wxTreeItemData {
public:
    explicit TreeItemHandle(HTREEITEM handle) : item(handle) {}
    HTREEITEM item;
};

class TreePeer : public ControlPeer {
public:
    TreePeer(ContainerPeer& owner, wxWindow* parent, TreeView& model)
        : ControlPeer(owner, model.Handle()) {
        long style = wxTR_HIDE_ROOT | wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE;
        tree_ = new wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
        widget_ = tree_;
        tree_->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& event) {
            // Selections made while updating_ is set are not passed on as user choices; SelectItem
            // in SyncContent raises this event as well.
            if (updating_ || !event.GetItem().IsOk()) {
                return;
            }
            auto* data = dynamic_cast<TreeItemHandle*>(tree_->GetItemData(event.GetItem()));
            if (data == nullptr) {
                return;
            }
            // Copied out, so that the forwarded call does not depend on the row's data, which a
            // rebuild deletes.
            const HTREEITEM item = data->item;
            Forward([this, item] {
                if (auto target = model_.Lock()) {
                    dynamic_cast<TreeView&>(*target).UserSelect(item);
                }
            });
        });
        BindHelp();
    }

private:
    // What the tree shows of one item, in the order the items are shown.
    struct Shown {
        HTREEITEM item = 0;
        HTREEITEM parent = 0;
        std::string text;
        int image = -1;
        int selectedImage = -1;
        bool operator==(const Shown&) const = default;
    };
    // Goes depth first, so a parent stands in the list ahead of its children. Rebuild needs this
    // order to find the parent's id when it appends a child.
    void Read(const TreeView& view, HTREEITEM parent, std::vector<Shown>& into) const {
        for (HTREEITEM item : view.GetChildren(parent)) {
            Shown shown{item, parent, view.GetItemText(item)};
            view.GetItemImage(item, shown.image, shown.selectedImage);
            // Until the image list is assigned, the control has nothing for the model's image
            // indexes to point to.
            if (!images_) {
                shown.image = shown.selectedImage = -1;
            }
            into.push_back(std::move(shown));
            Read(view, item, into);
        }
    }
    void Rebuild(const std::vector<Shown>& items) {
        tree_->DeleteAllItems();
        ids_.clear();
        // The control takes a single root, hidden by its style, and the model's top-level items go
        // under it. It is not in ids_, so the loop that expands the rows leaves it out.
        wxTreeItemId root = tree_->AddRoot("");
        for (const Shown& shown : items) {
            const wxTreeItemId parent = shown.parent == TVI_ROOT ? root : IdOf(shown.parent);
            const wxTreeItemId id =
                tree_->AppendItem(parent, Wx(shown.text), shown.image, shown.selectedImage,
                                  new TreeItemHandle(shown.item));
            // Handles serve as indexes here. Handle 5 arriving at size 3 grows the vector to 6,
            // and slots 3 and 4 hold invalid ids unless those handles come later.
            if (ids_.size() <= shown.item) {
                ids_.resize(shown.item + 1);
            }
            ids_[shown.item] = id;
        }
        // The rows that were open went with the old items, so a rebuilt tree starts fully
        // expanded.
        for (const auto& id : ids_) {
            if (id.IsOk() && tree_->ItemHasChildren(id)) {
                tree_->Expand(id);
            }
        }
    }
    // Gives an invalid id for a handle past the end or in a gap; SyncContent tests for that with
    // IsOk.
    wxTreeItemId IdOf(HTREEITEM item) const {
        return item < ids_.size() ? ids_[item] : wxTreeItemId();
    }
    void SyncContent(Window& model) override {
        auto& view = dynamic_cast<TreeView&>(model);
        if (view.GetImageList() && !images_) {
            const ImageList& list = *view.GetImageList();
            const Bitmap& strip = *list.Source();
            images_ = true;
            auto* images = new wxImageList(list.ImageWidth(), strip.height, true);
            // The images lie side by side in the strip: at a width of 16, image 2 starts at 32.
            for (int i = 0; i < list.GetImageCount(); ++i) {
                images->Add(ToWxBitmap(strip, i * list.ImageWidth(), list.ImageWidth()));
            }
            tree_->AssignImageList(images);
            // Rows built before this point carry image -1, so the next step has to rebuild them.
            shown_.clear();
            built_ = false;
        }
        std::vector<Shown> items;
        Read(view, TVI_ROOT, items);
        // built_ makes the first sync build even an empty model, where two empty lists would
        // compare equal. The sizes are compared before std::equal, which reads as many records
        // from shown_ as items has.
        const bool sameShape = built_ && items.size() == shown_.size() &&
                               std::equal(items.begin(), items.end(), shown_.begin(),
                                          [](const auto& a, const auto& b) {
                                              return a.item == b.item && a.parent == b.parent;
                                          });
        if (!sameShape) {
            Rebuild(items);
            built_ = true;
        } else {
            // The same items refilled with other texts or images: changed in
            // place, so what the user expanded and scrolled to stays.
            for (std::size_t i = 0; i < items.size(); ++i) {
                const Shown& now = items[i];
                const Shown& before = shown_[i];
                const wxTreeItemId id = IdOf(now.item);
                if (now == before || !id.IsOk()) {
                    continue;
                }
                if (now.text != before.text) {
                    tree_->SetItemText(id, Wx(now.text));
                }
                if (now.image != before.image) {
                    tree_->SetItemImage(id, now.image, wxTreeItemIcon_Normal);
                }
                if (now.selectedImage != before.selectedImage) {
                    tree_->SetItemImage(id, now.selectedImage, wxTreeItemIcon_Selected);
                }
            }
        }
        shown_ = std::move(items);
        const wxTreeItemId selected = IdOf(view.GetSelectedItem());
        // Selecting only on a difference spares a needless event; a handle without a row leaves
        // the control's selection alone.
        if (selected.IsOk() && tree_->GetSelection() != selected) {
            tree_->SelectItem(selected);
        }
    }

    wxTreeCtrl* tree_;
    std::vector<wxTreeItemId> ids_;  // by model item
    std::vector<Shown> shown_;
    bool built_ = false;
    bool images_ = false;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeTreePeer(ContainerPeer& owner, wxWindow* parent, TreeView& model) {
    return std::make_unique<TreePeer>(owner, parent, model);
}

}  // namespace qm::platform::wx
