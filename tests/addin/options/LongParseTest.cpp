#include <gtest/gtest.h>

#include "addin/Commands.h"
#include "host/standin/ide/Application.h"
#include "platform/registry/RegistryFixture.h"
#include "platform/registry/RegistryText.h"
#include "platform/win/Geometry.h"
#include "platform/win/ModalHook.h"
#include "platform/win/PropertySheet.h"
#include "platform/win/UserInput.h"
#include "support/GatedDatabase.h"

namespace qm::addin {
namespace {

using namespace platform;
using host::standin::Application;

// The add-in's Commands in this process, so the test can hold the parse.
class LongParseTest : public RegistryFixture {
protected:
    void SetUp() override {
        RegistryFixture::SetUp();
        // Written before the Commands object is made, so the short limit is in the registry
        // whenever the settings are read.
        RegSetText(HKEY_CURRENT_USER, std::string(options::kSettingsKeyPath) + "\\sorting_optdlg",
                   "parsetime", "50");
        dir_.Write("ws/app.dsp", "SOURCE=.\\main.cpp\n");
        dir_.Write("ws/main.cpp", "// NOTE: one\n");
        ide_ = ComObject<host::IApplication>::Make<Application>();
        Status opened = ide_->OpenWorkspace(dir_.Dir() + "ws/app.dsp");
        ASSERT_TRUE(opened) << opened.Message();
        commands_ = ComObject<ICommands>::Make<Commands>();
        commands_->AttachApplication(ide_);
    }
    void TearDown() override {
        // Events are detached while both objects still exist, and the commands go before the IDE
        // they were attached to.
        commands_->DetachEvents();
        commands_.Reset();
        ide_.Reset();
        RegistryFixture::TearDown();
    }
    ComPtr<Application> ide_;
    ComPtr<Commands> commands_;
};

TEST_F(LongParseTest, TheSheetIsShownOnlyOnceTheParseHasEnded) {
    ViewState& view = commands_->View();
    // The parse is held at a gate the test opens, then runs as always.
    auto gate = std::make_shared<test::Gate>();
    // The factory holds the gate by shared pointer, so the gate lives as long as either the test
    // or a database needs it.
    view.SetDatabaseFactory(
        [gate](std::vector<std::string> projects, std::vector<std::string> keywords) {
            return std::make_shared<test::GatedDatabase>(std::move(projects), std::move(keywords),
                                                         gate);
        });
    std::vector<std::string> counts;
    ScopedModalHook hook([&](ModalRequest& request) {
        ASSERT_EQ(request.kind, ModalKind::PropertySheet);
        // One entry for each sheet shown, so an empty list proves that none was.
        counts.push_back(GetWindowText(GetDlgItem(request.sheet->GetPage(0)->Handle(), 257)));
        UserClick(request.window, IDOK);
    });

    EXPECT_EQ(commands_->OptionsForParsing(), S_OK);
    EXPECT_TRUE(counts.empty());  // the limit passed: no sheet
    ThreadHandle parse = view.ParseThread();
    EXPECT_TRUE(parse.IsRunning());
    EXPECT_TRUE(view.Database());  // the parse goes on, the database stays
    EXPECT_TRUE(view.ParseStarted());

    gate->Open();
    // With the parse over, the second command has nothing left to wait for and the limit cannot
    // hide the sheet.
    ASSERT_EQ(parse.Wait(kInfinite), kWaitObject0);
    EXPECT_EQ(commands_->OptionsForParsing(), S_OK);
    EXPECT_EQ(counts, std::vector<std::string>{"1"});
    EXPECT_FALSE(view.Database());  // discarded with the sheet
    EXPECT_FALSE(view.ParseStarted());
}

}  // namespace
}  // namespace qm::addin
