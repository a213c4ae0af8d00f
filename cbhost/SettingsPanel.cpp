/*
 * Builds a settings page that holds no settings itself: a line of text and a button whose click
 * runs the callback given at construction.
 */
#include "cbhost/SettingsPanel.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace qm::cbhost {

SettingsPanel::SettingsPanel(wxWindow* parent, std::function<void()> openSheet)
    : openSheet_(std::move(openSheet)) {
    Create(parent, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY,
                                _("Quillmark keeps its keywords, sorting, workspace and update "
                                  "settings on its own option sheet.")),
               0, wxALL, 8);
    auto* open = new wxButton(this, wxID_ANY, _("Open the Quillmark options..."));
    // The captured panel outlives this handler, since the button is its child and is destroyed
    // with it; an empty callback leaves the click without effect.
    open->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (openSheet_) {
            openSheet_();
        }
    });
    sizer->Add(open, 0, wxALL, 8);
    SetSizer(sizer);
}

wxString SettingsPanel::GetTitle() const {
    return _("Quillmark");
}

wxString SettingsPanel::GetBitmapBaseName() const {
    return "todo";  // Code::Blocks' own picture of a marked line
}

}  // namespace qm::cbhost
