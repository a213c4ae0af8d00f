#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addin/Commands.h"
#include "host/standin/ide/Application.h"
#include "platform/registry/RegistryFixture.h"
#include "platform/win/ModalHook.h"
#include "support/Gate.h"

namespace qm::test {

// The add-in's Commands on the stand-in IDE (its code linked in, so the
// tests reach its shared state), a registry of their own and a workspace
// of real files in a temp folder. The popup is answered by the item whose
// text is `choice_` ("" dismisses it).
class CommandsFixture : public platform::RegistryFixture {
protected:
    struct SourceFile {
        std::string name;
        std::string content;
    };
    struct Project {
        std::string name;
        std::vector<SourceFile> files;
    };

    void SetUp() override;
    void TearDown() override;
    // The IDE the commands are attached to: the stand-in's application.
    virtual platform::ComPtr<host::standin::Application> MakeIde();

    // Writes the projects' .dsp files (SOURCE= lines in the order given),
    // their sources and ws.dsw, and opens it in the IDE.
    void OpenWorkspace(const std::vector<Project>& projects);
    std::string WorkspaceDir() const { return dir_.Dir() + "ws/"; }
    std::string PathOf(const std::string& project, const std::string& file) const {
        return WorkspaceDir() + project + "/" + file;
    }

    // The View button clicked; waits for the request's threads.
    platform::HRESULT View(const std::string& choice = "Show &All...");
    // Waits for the current View request's wait and watchdog threads.
    void WaitForView();
    std::vector<std::string> Pane() const;
    // The pane's findings, the banner left out.
    std::vector<std::string> Findings() const;

    // Every database the commands make waits at `gate` until it opens.
    void GateParses(std::shared_ptr<Gate> gate);

    addin::Commands& Commands() { return *commands_; }
    addin::ViewState& State() { return commands_->View(); }

    platform::ComPtr<host::standin::Application> ide_;
    platform::ComPtr<addin::Commands> commands_;
    std::string choice_;
    // The popups shown: their items' texts and where they opened.
    struct Popup {
        std::vector<std::string> items;
        int x = 0;
        int y = 0;
    };
    std::vector<Popup> popups_;

private:
    std::unique_ptr<platform::ScopedModalHook> hook_;
};

// The compiler-style line of a finding, as the output job prints it.
std::string Line(const std::string& path, int line, const std::string& keyword,
                 const std::string& text);

}  // namespace qm::test
