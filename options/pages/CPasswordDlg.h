#pragma once

#include <string>

#include "help/CHHDialog.h"
#include "options/update/Password.h"

namespace qm::options {

// "Please Enter Password": asked before an update check that needs a login.
// The text is held only until it is taken.
class CPasswordDlg : public help::CHHDialog {
public:
    static constexpr int kTemplate = 113;
    static constexpr int kPasswordEdit = 254;

    CPasswordDlg();
    ~CPasswordDlg() override;

    // What OK took from the edit (empty after Cancel); the dialog keeps no
    // copy.
    Password TakePassword();

protected:
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    std::string text_;
};

}  // namespace qm::options
