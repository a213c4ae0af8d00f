#pragma once

#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include <map>
#include <string>
#include <vector>

#include "gui/IdeSession.h"
#include "gui/OutputWindow.h"

namespace qm::gui {

class EditorPage;

// The IDE's main window: the workspace's projects and files on the left,
// the open documents in editors, the Output window below, the add-ins'
// commands on a toolbar and in a menu, a File menu that opens and creates
// workspaces and saves, and a Debug menu over gdb.
class MainWindow : public wxFrame {
public:
    explicit MainWindow(IdeSession& session);
    ~MainWindow() override;

    // Opens a .dsw or .dsp (the add-ins hear WorkspaceOpen).
    bool OpenWorkspace(const std::string& path);
    bool NewWorkspace(const std::string& path);
    // Opens a file in an editor at `line` (0: where it was).
    EditorPage* OpenDocument(const std::string& path, int line = 0);
    // Runs an add-in's command as its toolbar button does.
    void RunCommand(const std::string& name);
    // Everything from the IDE's model onto the widgets.
    void Sync();

    // What tests press and read.
    wxToolBar* AddInToolBar() const { return toolBar_; }
    int ToolOf(const std::string& command) const;
    OutputWindow* Output() const { return output_; }
    wxTreeCtrl* Tree() const { return tree_; }
    EditorPage* ActiveEditor() const;
    std::string StatusText() const;

    // The debug menu's steps. A breakpoint is marked in its file's margin;
    // at a stop the file is opened at the stopped line, marked.
    bool StartDebugging(const std::string& program, const std::string& arguments = "");
    bool BreakpointAtCaret();
    // At a function or FILE:LINE, as gdb reads it (`quillmark gui --break`).
    bool BreakAt(const std::string& location);
    bool RunOrContinue();

private:
    void BuildMenus();
    void BuildToolBar();
    void FillTree();
    void ShowStop();
    void MarkBreakpoints(EditorPage& page) const;
    void OpenOutputLine(const std::string& line);
    void Status(const std::string& text);
    void MirrorPlacement();
    void RunFromMenu(const std::string& name);
    // The window's place and its panes' sizes into the IDE's settings.
    void KeepLayout();
    EditorPage* FindEditor(const std::string& path) const;

    IdeSession& session_;
    wxSplitterWindow* vertical_ = nullptr;
    wxSplitterWindow* horizontal_ = nullptr;
    int treeWidth_ = 260;
    int outputHeight_ = 220;
    wxRect placed_;  // the frame's last place while it was shown, neither iconized nor maximized
    wxTreeCtrl* tree_ = nullptr;
    wxNotebook* editors_ = nullptr;
    OutputWindow* output_ = nullptr;
    wxToolBar* toolBar_ = nullptr;
    wxTimer refresh_;
    std::map<int, std::string> commandIds_;
    bool running_ = false;
    std::map<std::string, std::vector<int>> breakpoints_;  // by file, lines from 1
    std::string stoppedFile_;
};

}  // namespace qm::gui
