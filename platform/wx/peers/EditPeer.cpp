#include "platform/wx/peers/EditPeer.h"

#include <wx/textctrl.h>

#include <algorithm>
#include <string>

#include "platform/win/Edit.h"
#include "platform/win/Styles.h"
#include "platform/wx/peers/PeerText.h"

namespace qm::platform::wx {

namespace {

// The selection as a widget shows it, in characters: the anchor and the caret.
struct Selection {
    long anchor = -1;
    long caret = -1;
    friend bool operator==(const Selection&, const Selection&) = default;
};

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
        // GTK glides a wheel's scroll over several frames, and no event says
        // when it is done: the peer scrolls the lines at once instead, so
        // the model hears where the text stands.
        text_->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
            const int lines =
                event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL && event.GetWheelDelta() > 0
                    ? -event.GetWheelRotation() * event.GetLinesPerAction() / event.GetWheelDelta()
                    : 0;
            if (!text_->IsMultiLine() || lines == 0 || !text_->ScrollLines(lines)) {
                event.Skip();
                return;
            }
            const long top = FirstShown();
            Forward([this, top] {
                if (auto window = model_.Lock()) {
                    auto& edit = dynamic_cast<Edit&>(*window);
                    edit.UserScroll(BytesBefore(edit.Text(), top));
                    scrolledTo_ = edit.ScrolledTo();
                }
            });
        });
        BindHelp();
    }

private:
    // The first character of the top line in view.
    long FirstShown() const {
        long at = 0;
        long column = 0;
        long line = 0;
        text_->HitTest(wxPoint(0, 0), &at);
        return text_->PositionToXY(at, &column, &line) ? text_->XYToPosition(0, line) : at;
    }

    Selection Shown() const {
        long from = 0;
        long to = 0;
        text_->GetSelection(&from, &to);
        const long caret = text_->GetInsertionPoint();
        return caret == from ? Selection{to, caret} : Selection{from, caret};
    }

    void SyncContent(Window& model) override {
        auto& edit = dynamic_cast<Edit&>(model);
        const wxString text = Wx(edit.Text());
        if (text_->GetValue() != text) {
            const long caret = text_->GetInsertionPoint();
            text_->ChangeValue(text);
            text_->SetInsertionPoint(std::min<long>(caret, text_->GetLastPosition()));
            modelSelection_ = {-1, -1};
            scrolledTo_ = -1;
        } else if (const Selection now = Shown(); synced_ && now != shown_) {
            // The user selected or moved the caret since the last sync (the
            // mouse, the keys, GTK's select-on-focus): the model hears it first.
            ForwardFromSync([&] {
                edit.UserSelect(BytesBefore(edit.Text(), now.anchor),
                                BytesBefore(edit.Text(), now.caret));
            });
            modelSelection_ = {edit.SelStart(), edit.SelEnd()};
            scrolledTo_ = edit.ScrolledTo();
        }
        if (text_->IsEditable() == edit.IsReadOnly()) {
            text_->SetEditable(!edit.IsReadOnly());
        }
        // The program's selection (a match found) and scroll are shown.
        const Selection wanted{edit.SelStart(), edit.SelEnd()};
        if (wanted != modelSelection_) {
            modelSelection_ = wanted;
            const long anchor = CharsBefore(edit.Text(), wanted.anchor);
            const long caret = CharsBefore(edit.Text(), wanted.caret);
            if (anchor == caret) {
                text_->SetInsertionPoint(caret);
            } else {
                text_->SetSelection(anchor, caret);
            }
        }
        if (edit.ScrolledTo() != scrolledTo_) {
            scrolledTo_ = edit.ScrolledTo();
            text_->ShowPosition(CharsBefore(edit.Text(), scrolledTo_));
        }
        shown_ = Shown();
        synced_ = true;
    }

    wxTextCtrl* text_;
    Selection shown_;           // what the widget showed after the last sync
    Selection modelSelection_;  // the model's selection last shown (bytes)
    int scrolledTo_ = -1;       // the model's scroll last shown
    bool synced_ = false;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeEditPeer(ContainerPeer& owner, wxWindow* parent, Edit& model) {
    return std::make_unique<EditPeer>(owner, parent, model);
}

}  // namespace qm::platform::wx
