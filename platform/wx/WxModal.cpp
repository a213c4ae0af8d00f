/*
 * Runs modal requests in wx's own dialogs and builds wx menus from model menus. Each dialog
 * function creates its dialog on the stack, publishes the address through `shown`, blocks in
 * ShowModal, clears the pointer and translates the wx button id. The font and file dialogs write
 * to the request only after OK, so cancelling leaves it as it was. The menu conversion only
 * builds; showing the menu is left to its caller.
 */
#include "platform/wx/WxModal.h"

#include <wx/colordlg.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/msgdlg.h>

#include <cstring>
#include <filesystem>

#include "platform/win/CommonDialogs.h"
#include "platform/win/MessageBox.h"
#include "platform/wx/WxFont.h"

namespace qm::platform::wx {

namespace {
wxString Wx(const std::string& text) {
    return wxString::FromUTF8(text.c_str());
}
}  // namespace

int ShowMessageBox(wxWindow* owner, const ModalRequest& request, wxDialog** shown) {
    long style = 0;
    switch (request.type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            style = wxOK | wxCANCEL;
            break;
        case MB_YESNO:
            style = wxYES_NO;
            break;
        default:
            style = wxOK;
    }
    switch (request.type & MB_ICONMASK) {
        case MB_ICONERROR:
            style |= wxICON_ERROR;
            break;
        case MB_ICONQUESTION:
            style |= wxICON_QUESTION;
            break;
        case MB_ICONWARNING:
            style |= wxICON_WARNING;
            break;
        case MB_ICONINFORMATION:
            style |= wxICON_INFORMATION;
            break;
        default:
            break;
    }
    wxMessageDialog box(owner, Wx(request.text), Wx(request.caption), style);
    *shown = &box;
    // `shown` must be cleared as soon as this returns: the box is a local, and the pointer would
    // otherwise outlive it.
    const int closedBy = box.ShowModal();
    *shown = nullptr;
    switch (closedBy) {
        case wxID_OK:
            return IDOK;
        case wxID_YES:
            return IDYES;
        case wxID_NO:
            return IDNO;
        case wxID_CANCEL:
            return IDCANCEL;
        default:
            return request.answer;  // closed otherwise: the default
    }
}

std::unique_ptr<wxMenu> ToWxMenu(const Menu& menu) {
    auto result = std::make_unique<wxMenu>();
    for (const auto& item : menu.Items()) {
        if (item.flags & MF_SEPARATOR) {
            result->AppendSeparator();
        } else if (item.popup) {
            // The parent wxMenu takes ownership of the submenu, hence release(). The recursion
            // handles popups nested to any depth.
            result->AppendSubMenu(ToWxMenu(*item.popup).release(), Wx(item.text));
        } else {
            wxMenuItem* added =
                (item.flags & MF_CHECKED)
                    ? result->AppendCheckItem(static_cast<int>(item.id), Wx(item.text))
                    : result->Append(static_cast<int>(item.id), Wx(item.text));
            // wx allows Check only on checkable items, so just the items checked now are made with
            // AppendCheckItem; the rest are plain.
            if (item.flags & MF_CHECKED) {
                added->Check(true);
            }
            added->Enable((item.flags & MF_GRAYED) == 0);
        }
    }
    return result;
}

int ShowFontDialog(wxWindow* owner, ModalRequest& request, wxDialog** shown) {
    if (request.font == nullptr) {
        return IDCANCEL;
    }
    LOGFONT& font = *request.font;
    wxFontData data;
    data.SetInitialFont(ToWxFont(font));
    // The colour is optional: with a null pointer the dialog keeps its own default and nothing is
    // written back.
    if (request.colour != nullptr) {
        const COLORREF c = *request.colour;
        data.SetColour(wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    }
    wxFontDialog dialog(owner, data);
    *shown = &dialog;
    const int closedBy = dialog.ShowModal();
    *shown = nullptr;
    if (closedBy != wxID_OK) {
        return IDCANCEL;
    }
    const wxFontData& chosen = dialog.GetFontData();
    const wxFont picked = chosen.GetChosenFont();
    const std::string face(picked.GetFaceName().utf8_str());
    // copy() below adds no terminator. Clearing the array first supplies it, with at most
    // LF_FACESIZE - 1 bytes copied, and leaves nothing of a longer old name behind.
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    face.copy(font.lfFaceName, LF_FACESIZE - 1);
    // Points back to pixels at 96 per inch, negative for character height. Adding 36, half the
    // divisor, rounds to the nearest: 11 points give 1092 / 72, stored as -15.
    font.lfHeight = -((picked.GetPointSize() * 96 + 36) / 72);
    font.lfWeight = picked.GetWeight() >= wxFONTWEIGHT_BOLD ? 700 : 400;
    font.lfItalic = picked.GetStyle() == wxFONTSTYLE_ITALIC ? 1 : 0;
    font.lfUnderline = picked.GetUnderlined() ? 1 : 0;
    font.lfStrikeOut = picked.GetStrikethrough() ? 1 : 0;
    if (request.colour != nullptr) {
        const wxColour colour = chosen.GetColour();
        *request.colour = RGB(colour.Red(), colour.Green(), colour.Blue());
    }
    return IDOK;
}

int ShowFileDialog(wxWindow* owner, ModalRequest& request, wxDialog** shown) {
    if (request.file == nullptr) {
        return IDCANCEL;
    }
    OPENFILENAME& file = *request.file;
    // "Name (*.x)|*.x||": wx takes the pairs without the closing bars.
    std::string filter = file.filter;
    // A filter made only of bars ends up empty and, like an empty one, falls back to "*" below.
    while (!filter.empty() && filter.back() == '|') {
        filter.pop_back();
    }
    // The path already in the request is split so that the dialog opens in its folder with its
    // name filled in.
    const std::filesystem::path initial(file.file);
    long style = wxFD_OPEN;
    if (file.Flags & OFN_FILEMUSTEXIST) {
        style |= wxFD_FILE_MUST_EXIST;
    }
    wxFileDialog dialog(owner, "Open", Wx(initial.parent_path().string()),
                        Wx(initial.filename().string()),
                        filter.empty() ? wxString("*") : Wx(filter), style);
    *shown = &dialog;
    const int closedBy = dialog.ShowModal();
    *shown = nullptr;
    if (closedBy != wxID_OK) {
        return IDCANCEL;
    }
    file.file = std::string(dialog.GetPath().utf8_str());
    return IDOK;
}

}  // namespace qm::platform::wx
