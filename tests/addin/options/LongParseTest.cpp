#include <gtest/gtest.h>

#include <optional>

#include "addin/Commands.h"
#include "host/standin/ide/Application.h"
#include "platform/registry/RegistryFixture.h"
#include "platform/registry/RegistryText.h"
#include "platform/win/Geometry.h"
#include "platform/win/ModalHook.h"
#include "platform/win/PropertySheet.h"
#include "platform/win/UserInput.h"

namespace qm::addin {
namespace {

using namespace platform;
using host::standin::Application;

// The add-in's Commands in this process, so the test can hold the parse:
// the parse thread takes the database's lock, which the test holds.
class LongParseTest : public RegistryFixture {
protected:
    void SetUp() override {
        RegistryFixture::SetUp();
        RegSetText(HKEY_CURRENT_USER, std::string(options::kSettingsKeyPath) + "\\sorting_optdlg",
                   "parsetime", "50");
        dir_.Write("ws/app.dsp", "SOURCE=.\\main.cpp\n");
        dir_.Write("ws/main.cpp", "// NOTE: one\n");
        ide_ = ComObject<host::IApplication>::Make<Application>();
        std::string error;
        ASSERT_TRUE(ide_->OpenWorkspace(dir_.Dir() + "ws/app.dsp", error)) << error;
        commands_ = ComObject<ICommands>::Make<Commands>();
        commands_->AttachApplication(ide_);
    }
    void TearDown() override {
        commands_->DetachEvents();
        commands_.Reset();
        ide_.Reset();
        RegistryFixture::TearDown();
    }
    ComPtr<Application> ide_;
    ComPtr<Commands> commands_;
};

TEST_F(LongParseTest, TheSheetIsShownOnlyOnceTheParseHasEnded) {
    WorkspaceDatabase& workspace = commands_->Workspace();
    workspace.StartWorkspaceParse(ide_.Get(), commands_->Settings());
    auto database = workspace.Database();
    ASSERT_TRUE(database);
    ASSERT_EQ(workspace.ParseThread().Wait(kInfinite), kWaitObject0);

    std::vector<std::string> counts;
    ScopedModalHook hook([&](ModalRequest& request) {
        ASSERT_EQ(request.kind, ModalKind::PropertySheet);
        counts.push_back(GetWindowText(GetDlgItem(request.sheet->GetPage(0)->Handle(), 257)));
        UserClick(request.window, IDOK);
    });
    {
        // The gate: a new parse waits for the lock this thread holds.
        std::optional<engine::CKeywordDatabase::Access> held(database->Lock());
        workspace.StartWorkspaceParse(ide_.Get(), commands_->Settings());
        ThreadHandle parse = workspace.ParseThread();
        ASSERT_TRUE(parse.IsRunning());
        EXPECT_EQ(commands_->OptionsForParsing(), S_OK);
        EXPECT_TRUE(counts.empty());  // the limit passed: no sheet
        EXPECT_TRUE(parse.IsRunning());
        EXPECT_TRUE(workspace.Database() == database);  // the parse goes on, the database stays
        held.reset();
        ASSERT_EQ(parse.Wait(kInfinite), kWaitObject0);
    }
    EXPECT_EQ(commands_->OptionsForParsing(), S_OK);
    EXPECT_EQ(counts, std::vector<std::string>{"1"});
    EXPECT_FALSE(workspace.Database());  // discarded with the sheet
    EXPECT_FALSE(workspace.ParseStarted());
}

}  // namespace
}  // namespace qm::addin
