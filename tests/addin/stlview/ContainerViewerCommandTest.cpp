#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "addin/stlview/ContainerViewerCommand.h"
#include "host/standin/debugger/ScriptedDebugger.h"
#include "host/standin/ide/Application.h"
#include "options/settings/SettingsStore.h"
#include "platform/registry/RegistryFixture.h"
#include "platform/win/Dialog.h"
#include "platform/win/Geometry.h"
#include "platform/win/ModalHook.h"
#include "support/FileBytes.h"

namespace qm::addin {
namespace {

using host::standin::Application;
using namespace platform;

class ContainerViewerCommandTest : public RegistryFixture {
protected:
    void SetUp() override {
        RegistryFixture::SetUp();
        ide_ = ComObject<host::IApplication>::Make<Application>();
        store_ =
            std::make_unique<options::SettingsStore>(HKEY_CURRENT_USER, options::kSettingsKeyPath);
        ASSERT_TRUE(store_->Load().ok());
    }
    void TearDown() override {
        // The store and the IDE are released before the base fixture takes down the registry they
        // were set up on.
        store_.reset();
        ide_.Reset();
        RegistryFixture::TearDown();
    }

    // The path is fixed, so a second call in one test would overwrite the first file.
    ComPtr<host::standin::TextDocument> Open(const std::string& content) {
        const std::string path = dir_.Dir() + "source.cpp";
        test::WriteBytes(path, content);
        auto document = ide_->DocumentList().OpenFile(path);
        EXPECT_TRUE(document);
        return document;
    }

    // Runs the command; the name the viewer opened with, or nothing when
    // no dialog was shown.
    std::optional<std::string> RunCommand() {
        // Keeps two outcomes apart: an empty string means that the viewer opened without a name,
        // no value means that it never opened.
        std::optional<std::string> name;
        bool modelessDuring = true;
        ScopedModalHook hook([&](ModalRequest& request) {
            ASSERT_EQ(request.kind, ModalKind::Dialog);
            ASSERT_EQ(request.dialog->TemplateId(), 105);
            name = GetWindowText(GetDlgItem(request.window, 277));
            modelessDuring = ide_->ModelessEnabled();
        });
        EXPECT_EQ(ShowContainerViewer(ide_.Get(), *store_), S_OK);
        if (name) {
            EXPECT_FALSE(modelessDuring);
        }
        EXPECT_TRUE(ide_->ModelessEnabled());
        return name;
    }

    ComPtr<Application> ide_;
    std::unique_ptr<options::SettingsStore> store_;
    // Made for every test but attached only where SetDebugger is called, so a test can also run
    // without one.
    std::shared_ptr<host::standin::ScriptedDebugger> debugger_ =
        std::make_shared<host::standin::ScriptedDebugger>();
};

// The caret is on "it", yet the whole selected line is expected, including its line break: nothing
// is trimmed.
TEST_F(ContainerViewerCommandTest, ASelectionIsTheExpressionUnchanged) {
    ide_->SetDebugger(debugger_);
    auto document = Open("first line\n(*it).items\n");
    document->SetCaret(2, 3);
    document->SelectLine();
    EXPECT_EQ(RunCommand(), "(*it).items\n");
}

TEST_F(ContainerViewerCommandTest, WithoutASelectionTheIdentifierAtTheCaretIsTaken) {
    ide_->SetDebugger(debugger_);
    const std::pair<std::pair<int, int>, const char*> cases[] = {{{1, 2}, "vec"},
                                                                 {{2, 1}, "abc"},
                                                                 {{3, 99}, "tail_name"},
                                                                 {{1, 3}, "vec"},
                                                                 {{1, 6}, "size"}};
    auto document = Open("vec.size();\nabc\nint x = tail_name\n");
    for (const auto& [caret, expected] : cases) {
        SCOPED_TRACE(expected);
        document->SetCaret(caret.first, caret.second);
        EXPECT_EQ(RunCommand(), expected);
    }
}

TEST_F(ContainerViewerCommandTest, WithoutATextDocumentTheNameIsEmpty) {
    ide_->SetDebugger(debugger_);
    EXPECT_EQ(RunCommand(), "");
}

// The caret is on a usable name, so the absent debugger alone keeps the viewer away. The command
// still returns S_OK, as RunCommand checks.
TEST_F(ContainerViewerCommandTest, WithoutADebuggerNothingIsShown) {
    auto document = Open("vec.size();\n");
    document->SetCaret(1, 2);
    EXPECT_EQ(RunCommand(), std::nullopt);
}

}  // namespace
}  // namespace qm::addin
