#include "platform/wx/peers/StaticPeer.h"

#include <wx/image.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "platform/win/Static.h"
#include "platform/win/Styles.h"
#include "platform/wx/WxBitmap.h"
#include "platform/wx/peers/PeerText.h"

namespace qm::platform::wx {

namespace {

// A label, or a picture of a bitmap resource (a Static with SS_BITMAP, or
// a plain window whose text names the bitmap as "#id").
class StaticPeer : public ControlPeer {
public:
    StaticPeer(ContainerPeer& owner, wxWindow* parent, Window& model, int bitmap)
        : ControlPeer(owner, model.Handle()), bitmap_(bitmap) {
        if (bitmap != 0) {
            picture_ = LoadResourceBitmap(bitmap);
            image_ = new wxStaticBitmap(parent, wxID_ANY, picture_);
            widget_ = image_;
        } else {
            label_ = new wxStaticText(parent, wxID_ANY, Wx(model.Text()), wxDefaultPosition,
                                      wxDefaultSize, wxST_NO_AUTORESIZE);
            widget_ = label_;
        }
    }

private:
    void SyncContent(Window& model) override {
        if (label_ != nullptr && label_->GetLabel() != Wx(model.Text())) {
            label_->SetLabel(Wx(model.Text()));
        }
        // The picture covers the place the template gives it, at any scale.
        const wxSize size = widget_->GetSize();
        if (image_ != nullptr && picture_.IsOk() && size != shownSize_ && size.x > 0 &&
            size.y > 0) {
            shownSize_ = size;
            wxImage image = picture_.ConvertToImage();
            image.Rescale(size.x, size.y, wxIMAGE_QUALITY_NEAREST);
            image_->SetBitmap(wxBitmap(image));
        }
    }

    int bitmap_;
    wxStaticText* label_ = nullptr;
    wxStaticBitmap* image_ = nullptr;
    wxBitmap picture_;
    wxSize shownSize_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeStaticPeer(ContainerPeer& owner, wxWindow* parent, Window& model,
                                            int bitmap) {
    return std::make_unique<StaticPeer>(owner, parent, model, bitmap);
}

}  // namespace qm::platform::wx
