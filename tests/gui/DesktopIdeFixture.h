#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/GuiApp.h"
#include "gui/MainWindow.h"
#include "support/TempDir.h"

namespace qm::platform::wx {
class ModelDialog;
}

namespace qm::gui::test {

// The desktop IDE on the demo workspace with the add-in registered and
// switched on in a registry of the test's own, as `quillmark register`
// leaves it.
class DesktopIdeFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The demo workspace the IDE opens: QM_TEST_DEMO_WORKSPACE when set (a
    // copy in a neutral folder, for the README's pictures), else the
    // source tree's.
    static std::string DemoWorkspace();
    // The registry file the IDE's run reads and writes.
    std::string RegistryPath() const { return dir_.Dir() + "registry.reg"; }
    // Ends the IDE and starts it again on the same registry, as a user's
    // second start.
    void Restart();
    // The same with what the command line asks for (a program to debug).
    void Restart(GuiStart start);
    // A click on the add-in's toolbar button of `command`.
    void PressTool(const std::string& command);
    // The add-in's splash while it is on the screen (it stays on top for a
    // second after the IDE's window is shown).
    static platform::wx::ModelDialog* ShownSplash();
    // Where a test's screenshot `name` goes.
    static std::string ShotPath(const std::string& name);

    qm::test::TempDir dir_;
    std::unique_ptr<GuiApp> app_;
    MainWindow* main_ = nullptr;
};

}  // namespace qm::gui::test
