#include "platform/wx/peers/EditPeer.h"

#include <wx/textctrl.h>

#include <algorithm>
#include <string>

#include "platform/win/Edit.h"
#include "platform/win/Styles.h"
#include "platform/wx/peers/PeerText.h"

namespace qm::platform::wx {

namespace {

class EditPeer : public ControlPeer {
public:
    EditPeer(ContainerPeer& owner, wxWindow* parent, Edit& model)
        : ControlPeer(owner, model.Handle()) {
        const DWORD style = model.State().style;
        long wxStyle = 0;
        if (style & ES_MULTILINE) {
            wxStyle |= wxTE_MULTILINE;
        }
        if (style & ES_PASSWORD) {
            wxStyle |= wxTE_PASSWORD;
        }
        if (style & ES_READONLY) {
            wxStyle |= wxTE_READONLY;
        }
        text_ = new wxTextCtrl(parent, wxID_ANY, Wx(model.Text()), wxDefaultPosition, wxDefaultSize,
                               wxStyle);
        widget_ = text_;
        text_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            if (updating_) {
                return;
            }
            const std::string typed = Utf8(text_->GetValue());
            Forward([this, typed] {
                if (auto edit = model_.Lock()) {
                    dynamic_cast<Edit&>(*edit).UserType(typed);
                }
            });
        });
        BindHelp();
    }

private:
    void SyncContent(Window& model) override {
        auto& edit = dynamic_cast<Edit&>(model);
        const wxString text = Wx(edit.Text());
        if (text_->GetValue() != text) {
            const long caret = text_->GetInsertionPoint();
            text_->ChangeValue(text);
            text_->SetInsertionPoint(std::min<long>(caret, text_->GetLastPosition()));
        }
        if (text_->IsEditable() == edit.IsReadOnly()) {
            text_->SetEditable(!edit.IsReadOnly());
        }
    }

    wxTextCtrl* text_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeEditPeer(ContainerPeer& owner, wxWindow* parent, Edit& model) {
    return std::make_unique<EditPeer>(owner, parent, model);
}

}  // namespace qm::platform::wx
