#include "CommandsFixture.h"

#include <fstream>

#include "addin/view/OutputPane.h"
#include "platform/text/Encoding.h"
#include "platform/win/Menu.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ModalHook.h"
#include "support/GatedDatabase.h"

namespace qm::test {

using namespace platform;

void CommandsFixture::SetUp() {
    RegistryFixture::SetUp();
    ide_ = MakeIde();
    ide_->Show();
    commands_ = ComObject<addin::ICommands>::Make<addin::Commands>();
    commands_->AttachApplication(ComPtr<host::IApplication>(ide_.Get()));
    // Cookie 1 stands for this add-in here, in the command and button below, and in TearDown's
    // RemoveAddIn.
    ide_->SetAddInInfo(nullptr, commands_.Get(), 118, 117, 1);
    VARIANT_BOOL added = VARIANT_FALSE;
    ide_->AddCommand(u"QuillmarkCommandMethod\nView\nShow\nShow", u"QuillmarkCommandMethod", 0, 1,
                     &added);
    ide_->AddCommandBarButton(1, u"QuillmarkCommandMethod", 1);
    hook_ = std::make_unique<ScopedModalHook>([this](ModalRequest& request) {
        // Other modal requests pass through unanswered and unrecorded.
        if (request.kind != ModalKind::PopupMenu || request.menu == nullptr) {
            return;
        }
        Popup popup{{}, request.x, request.y};
        for (const auto& item : request.menu->Items()) {
            popup.items.push_back((item.flags & MF_SEPARATOR) ? "-" : item.text);
            // The text must match in full, ampersand included, as in "Show &All...". The loop goes
            // on after a match so that the whole menu is recorded; without a match the answer
            // stays as it came.
            if (!choice_.empty() && item.text == choice_) {
                request.answer = static_cast<int>(item.id);
            }
        }
        popups_.push_back(popup);
    });
}

ComPtr<host::standin::Application> CommandsFixture::MakeIde() {
    return ComObject<host::IApplication>::Make<host::standin::Application>();
}

void CommandsFixture::TearDown() {
    // The hook's lambda captures this fixture, so it goes before the members it uses.
    hook_.reset();
    // The IDE drops the add-in's dispatch, as at unloading: no cycle stays.
    ide_->Commands().RemoveAddIn(1);
    commands_->DetachEvents();
    commands_.Reset();
    ide_.Reset();
    // What was posted to the test's windows and not read goes with them:
    // the next test reads this thread's queue too (the view's end notices).
    Message left;
    while (MessageQueue::ForCurrentThread()->Peek(left)) {
    }
    RegistryFixture::TearDown();
}

// A project P with a.cpp gives ws/P/a.cpp, a ws/P/P.dsp holding SOURCE=.\a.cpp, and the entry
// "P"=.\P\P.dsp in ws.dsw. All files are written before the IDE opens the workspace.
void CommandsFixture::OpenWorkspace(const std::vector<Project>& projects) {
    std::string dsw = "Microsoft Developer Studio Workspace File, Format Version 6.00\n";
    for (const Project& project : projects) {
        std::string dsp =
            "# Microsoft Developer Studio Project File - Name=\"" + project.name + "\"\n";
        for (const SourceFile& file : project.files) {
            dsp += "# Begin Source File\n\nSOURCE=.\\" + file.name + "\n# End Source File\n";
            dir_.Write("ws/" + project.name + "/" + file.name, file.content);
        }
        dir_.Write("ws/" + project.name + "/" + project.name + ".dsp", dsp);
        dsw += "\nProject: \"" + project.name + "\"=.\\" + project.name + "\\" + project.name +
               ".dsp - Package Owner=<4>\n";
    }
    dir_.Write("ws/ws.dsw", dsw);
    Status opened = ide_->OpenWorkspace(WorkspaceDir() + "ws.dsw");
    ASSERT_TRUE(opened) << opened.Message();
}

HRESULT CommandsFixture::View(const std::string& choice) {
    // Set before the click, because the hook reads it while the popup is up.
    choice_ = choice;
    HRESULT hr = ide_->ClickToolbarButton(u"QuillmarkCommandMethod");
    WaitForView();
    return hr;
}

void CommandsFixture::WaitForView() {
    // Both waits are unlimited, so a gate still closed can hold the caller here.
    State().WaitThread().Wait(kInfinite);
    State().WatchdogThread().Wait(kInfinite);
}

std::vector<std::string> CommandsFixture::Pane() const {
    return ide_->Panes().Lines(host::standin::OutputPanes::kMacro);
}

std::vector<std::string> CommandsFixture::Findings() const {
    std::vector<std::string> lines;
    // The banner is UTF-16 and the pane's lines are not, so it is converted once. Only lines equal
    // to it as a whole are dropped.
    const std::string banner = Utf16ToUtf8(addin::Banner());
    for (const std::string& line : Pane()) {
        if (line != banner) {
            lines.push_back(line);
        }
    }
    return lines;
}

void CommandsFixture::GateParses(std::shared_ptr<Gate> gate) {
    // The lambda keeps its own shared pointer, so the gate lives as long as the factory, and one
    // gate serves all databases made through it.
    State().SetDatabaseFactory(
        [gate](std::vector<std::string> projects, std::vector<std::string> keywords) {
            return std::make_shared<GatedDatabase>(std::move(projects), std::move(keywords), gate);
        });
}

std::string Line(const std::string& path, int line, const std::string& keyword,
                 const std::string& text) {
    return path + "(" + std::to_string(line) + "): " + keyword + " : " + text;
}

}  // namespace qm::test
