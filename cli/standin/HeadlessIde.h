#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/standin/addins/AddInLoader.h"
#include "host/standin/ide/Application.h"
#include "platform/win/ModalHook.h"

namespace qm::cli {

// The stand-in IDE without a screen, hosting the real add-in module as the
// IDE does: registered (DllRegisterServer and the IDE's add-in list) on the
// registry in use, which should be a RunRegistry, then loaded. Commands
// run as clicks on their toolbar buttons; a popup is answered with the
// item of the text given, every other modal window with its default. The
// calling thread is the IDE's thread.
class HeadlessIde {
public:
    HeadlessIde();
    ~HeadlessIde();
    HeadlessIde(const HeadlessIde&) = delete;
    HeadlessIde& operator=(const HeadlessIde&) = delete;

    // Registers and loads `module`.
    Status LoadAddIn(const std::string& module);
    Status OpenWorkspace(const std::string& path) { return ide_->OpenWorkspace(path); }
    bool SetActiveProject(const std::string& name) { return ide_->SetActiveProject(name); }

    // Runs a command of the add-in; a popup it shows gets the item whose
    // text is `choice` (none: dismissed).
    platform::HRESULT Run(std::u16string_view command, const std::string& choice = {});
    // The View command with `choice`, waiting for its listing to end: the
    // wait thread's result (0: all printed), none when the popup offered no
    // such item or nothing was started. `tick`, when given, is called on
    // this thread every kTickMs of the wait.
    static constexpr std::uint32_t kTickMs = 100;
    std::optional<std::uint32_t> View(const std::string& choice,
                                      const std::function<void()>& tick = {});
    // Disconnects and unloads the add-in; its threads have ended afterwards.
    void Unload();

    std::vector<std::string> MacroPane() const;
    // The "Macro" pane's text handed over (no copy of a long listing),
    // every line ended by '\n'; the pane is empty afterwards.
    std::string TakeMacroText();
    // From here on the "Macro" pane goes to `stream` as it fills.
    void StreamMacroPane(host::standin::OutputPanes::Stream stream);
    // What the add-in told of its last parse (IParseReport), none before
    // it tells; from any thread.
    std::optional<host::standin::KeptParseReport> LastParseReport() const {
        return ide_->LastParseReport();
    }
    host::standin::Application& Ide() { return *ide_; }
    // Whether the last popup offered `choice`.
    bool Offered() const { return offered_; }

private:
    platform::ComPtr<host::standin::Application> ide_;
    std::unique_ptr<host::standin::AddInLoader> loader_;
    std::unique_ptr<platform::ScopedModalHook> hook_;
    std::string choice_;
    bool offered_ = false;
};

// The add-in's ProgID, as its registration writes it.
inline constexpr char kAddInProgId[] = "Quillmark.DSAddIn.1";

}  // namespace qm::cli
