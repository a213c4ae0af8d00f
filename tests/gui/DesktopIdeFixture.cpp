/*
 * Runs the desktop IDE for a test on a registry file of the test's own. SetUp registers the add-in
 * and switches it on before the IDE starts, because the IDE's run reads that registry. Restart
 * replaces app_ and main_ with those of a new run but leaves the registry as it stands, which is
 * how state passes from one run to the next.
 */
#include "DesktopIdeFixture.h"

#include <wx/toolbar.h>

#include <cstdlib>

#include "GuiDriver.h"
#include "host/standin/addins/AddInLoader.h"
#include "platform/dynlib/DynLib.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryText.h"
#include "platform/wx/ModelDialog.h"
#include "platform/wx/WxBackend.h"

namespace qm::gui::test {

using namespace platform;

void DesktopIdeFixture::SetUp() {
    // Comes first, so that DllRegisterServer and the value set below write to the test's file.
    RegistryUseFile(RegistryPath());
    Library module(LoadLibrary(QM_ADDIN_MODULE));
    ASSERT_TRUE(module) << DynLibLastError();
    auto doRegister = module.Function<HRESULT (*)()>("DllRegisterServer");
    ASSERT_NE(doRegister, nullptr);
    ASSERT_EQ(doRegister(), S_OK);
    RegSetText(HKEY_CURRENT_USER,
               std::string(host::standin::kIdeAddInsKey) + "\\Quillmark.DSAddIn.1", nullptr, "1");
    app_ = std::make_unique<GuiApp>(DemoWorkspace());
    ASSERT_TRUE(app_->Start());
    main_ = app_->Main();
    // The windows the add-in made while loading (its splash) are on the
    // screen from here on, not only from the loop's first idle time.
    wx::WxBackend::Current()->SyncAll();
}

void DesktopIdeFixture::TearDown() {
    // A failed ASSERT in SetUp skips the test body but still runs TearDown, so app_ may be null
    // here.
    if (app_) {
        app_->Stop();
        app_.reset();
    }
    RegistryUseFile("");
}

std::string DesktopIdeFixture::DemoWorkspace() {
    const char* copy = std::getenv("QM_TEST_DEMO_WORKSPACE");
    // A variable that is set but empty counts as unset.
    return copy != nullptr && *copy != '\0' ? copy : QM_DEMO_WORKSPACE;
}

void DesktopIdeFixture::Restart() {
    Restart(GuiStart{DemoWorkspace(), {}, {}, {}, {}});
}

void DesktopIdeFixture::Restart(GuiStart start) {
    app_->Stop();
    app_.reset();  // the application object of the run is the last one made
    app_ = std::make_unique<GuiApp>(std::move(start));
    ASSERT_TRUE(app_->Start());
    main_ = app_->Main();
    wx::WxBackend::Current()->SyncAll();
}

void DesktopIdeFixture::PressTool(const std::string& command) {
    // The event goes straight to the window's handlers without moving the pointer, and has been
    // handled when this returns; ClickTool is the one that makes a real click.
    wxToolBar* tools = main_->AddInToolBar();
    wxCommandEvent press(wxEVT_TOOL, main_->ToolOf(command));
    press.SetEventObject(tools);
    tools->ProcessWindowEvent(press);
}

platform::wx::ModelDialog* DesktopIdeFixture::ShownSplash() {
    constexpr int kSplash = 115;  // the splash window's id
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wx::ModelDialog*>(window);
        // Top-level windows of other kinds come out of the cast as null, and Lock() may find the
        // model gone; both are passed over.
        auto model = dialog != nullptr ? dialog->Model().Lock() : nullptr;
        if (model && model->Id() == kSplash && dialog->IsShown()) {
            return dialog;
        }
    }
    return nullptr;
}

std::string DesktopIdeFixture::ShotPath(const std::string& name) {
    return ScreenshotPath(name);
}

}  // namespace qm::gui::test
