#pragma once

#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/window.h>

#include <memory>

#include "platform/win/Menu.h"
#include "platform/win/ModalHook.h"

// The modal requests that are wx's own windows.
namespace qm::platform::wx {

// The button that closed the box: IDOK, IDCANCEL, IDYES or IDNO.
// `shown` points at the box while it is open.
int ShowMessageBox(wxWindow* owner, const ModalRequest& request, wxDialog** shown);
// A model menu with its popups, ids and grey and checked items.
std::unique_ptr<wxMenu> ToWxMenu(const Menu& menu);
// IDOK with the request's font and colour changed, or IDCANCEL.
int ShowFontDialog(wxWindow* owner, ModalRequest& request, wxDialog** shown);
// IDOK with the chosen path in the request, or IDCANCEL.
int ShowFileDialog(wxWindow* owner, ModalRequest& request, wxDialog** shown);

}  // namespace qm::platform::wx
