/*
 * Exchanges the password edit with text_, checked against 255 characters, moves it out through
 * TakePassword and hands the member to WipeText on destruction.
 */
#include "options/pages/CPasswordDlg.h"

#include "platform/win/DataExchange.h"

namespace qm::options {

using namespace platform;

CPasswordDlg::CPasswordDlg() : CHHDialog(kTemplate) {
    useControlId = 1;
}

CPasswordDlg::~CPasswordDlg() {
    WipeText(text_);
}

Password CPasswordDlg::TakePassword() {
    return Password(std::move(text_));
}

void CPasswordDlg::DoDataExchange(DataExchange& dx) {
    DDX_Text(dx, kPasswordEdit, text_);
    DDV_MaxChars(dx, text_, 255);
}

}  // namespace qm::options
