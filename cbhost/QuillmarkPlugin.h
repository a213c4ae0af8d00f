#pragma once

#include <cbplugin.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qm::cbhost {

class CbDebugger;
class CbSession;
class MacroLog;
class ScriptedRun;

// The Code::Blocks plugin "Quillmark": hosts the add-in module as the IDE
// does (CbSession), shows its Output pane as the "Quillmark" log, its
// commands as the Quillmark menu and toolbar, maps Code::Blocks' editor,
// project and application events onto the add-in's, and runs a scripted
// session when the quillmark command line asked for one (ScriptedRun).
class QuillmarkPlugin : public cbPlugin {
public:
    QuillmarkPlugin();
    ~QuillmarkPlugin() override;

    void BuildMenu(wxMenuBar* menuBar) override;
    bool BuildToolBar(wxToolBar* toolBar) override;
    void BuildModuleMenu(const ModuleType, wxMenu*, const FileTreeData*) override {}
    int GetConfigurationGroup() const override { return cgContribPlugin; }
    cbConfigurationPanel* GetConfigurationPanel(wxWindow* parent) override;

    // Opens a workspace: a .dsw or .dsp in the IDE's model, a .cbp or
    // .workspace in Code::Blocks (which then hands it on); false with `error`.
    bool OpenWorkspace(const std::string& path, std::string& error);
    // Opens `path` in an editor at `line` (from 1); false when it cannot.
    bool OpenAtLine(const std::string& path, int line);
    // Runs an add-in command by its name with the pointer where it is.
    void RunCommand(const std::string& name);
    CbSession* Session() const { return session_.get(); }
    MacroLog* Log() const { return log_; }
    CbDebugger* Debugger() const { return debugger_.get(); }
    // The folder of the plugin's own files for this run (mode 0700).
    const std::filesystem::path& RunFolder() const { return nativeFolder_; }
    // Brings the Quillmark log forward in "Logs & others".
    void ShowLog();

protected:
    void OnAttach() override;
    void OnRelease(bool appShutDown) override;

private:
    void AddLog();
    void RemoveLog();
    void RegisterEvents();
    void OpenOutputLine(const std::string& line);
    void OnStartupDone();
    // Puts the bridge's script first in (or takes it out of) the initial
    // commands of every configuration of Code::Blocks' gdb debugger.
    void SetGdbInitCommands(bool ours);
    void OnDebuggerPaused();
    // Code::Blocks' open projects as the workspace the add-in sees.
    void MirrorNativeWorkspace();
    void OnCommand(wxCommandEvent& event);
    void OnFrameMoved(wxMoveEvent& event);
    void OnFrameSized(wxSizeEvent& event);
    int IdOf(const std::string& command);
    // The commands of the add-ins' toolbar buttons, by name.
    std::vector<std::string> ToolbarCommands();

    std::unique_ptr<CbSession> session_;
    MacroLog* log_ = nullptr;  // Code::Blocks owns it once added
    std::unique_ptr<ScriptedRun> script_;
    std::shared_ptr<CbDebugger> debugger_;
    std::map<int, std::string> commandIds_;
    int firstId_ = 0;
    std::filesystem::path nativeFolder_;
    bool nativeOpen_ = false;  // the model's workspace is Code::Blocks' projects
};

}  // namespace qm::cbhost
