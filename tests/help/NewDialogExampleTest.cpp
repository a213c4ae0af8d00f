// The example of HACKING.md ("Writing and testing a new dialog"), kept true.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "help/CHHDialog.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Geometry.h"
#include "platform/win/ModalHook.h"
#include "platform/win/ResourceModule.h"
#include "platform/win/UserInput.h"

namespace qm::help {
namespace {

// A dialog on template 130 with one field, name, tied to the edit 1000. Its controls' ids serve as
// their help topics.
class CGreetingDlg : public help::CHHDialog {
public:
    CGreetingDlg() : CHHDialog(130) { useControlId = 1; }
    std::string name;
    void DoDataExchange(platform::DataExchange& dx) override {
        DDX_Text(dx, 1000, name);
        // Checks the value the line above has just exchanged, so the two stay together and in this
        // order.
        DDV_MaxChars(dx, name, 20);
    }
};

TEST(NewDialogExampleTest, TheHookActsAsTheUser) {
    auto module = std::make_shared<platform::ResourceModule>();
    module->AddFile("dialogs/130_greeting.dlg",
                    "dialog 130 \"Greeting\" 0 0 160 30 popup caption sysmenu contexthelp\n"
                    "edit 1000 \"\" 7 7 100 12 tabstop\n"
                    "button 1 \"OK\" 110 6 43 14 tabstop default\n");
    platform::SetResourceModule(module);
    bool focused = false;
    // DoModal() does not return before the dialog is answered, so the user's part is handed over
    // beforehand and runs while the dialog is open.
    platform::ScopedModalHook hook([&](platform::ModalRequest& r) {
        // Looked at before any typing or clicking, to show that the first tab stop has the focus
        // from the start.
        focused = platform::GetFocus() == platform::GetDlgItem(r.window, 1000);
        platform::UserType(r.window, 1000, "Ann");
        platform::UserClick(r.window, platform::IDOK);
    });
    CGreetingDlg dialog;
    // Closing with OK is what carries "Ann" from the edit into name, through DoDataExchange().
    EXPECT_EQ(dialog.DoModal(), platform::IDOK);
    EXPECT_EQ(dialog.name, "Ann");
    EXPECT_TRUE(focused);
    platform::SetResourceModule(nullptr);
}

}  // namespace
}  // namespace qm::help
