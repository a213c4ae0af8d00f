/*
 * Finds a page's child controls by id, to enable or disable several together or to set the text of
 * one.
 */
#include "options/pages/PageText.h"

#include "platform/win/Geometry.h"

namespace qm::options {

void EnableItems(platform::HWND page, std::initializer_list<int> ids, bool enable) {
    for (int id : ids) {
        platform::EnableWindow(platform::GetDlgItem(page, id), enable);
    }
}

void SetItemText(platform::HWND page, int id, const std::string& text) {
    platform::SetWindowText(platform::GetDlgItem(page, id), text);
}

}  // namespace qm::options
