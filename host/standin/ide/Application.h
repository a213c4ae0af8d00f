#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "host/api/IApplication.h"
#include "host/api/IOutputLines.h"
#include "host/api/IParseReport.h"
#include "host/standin/ide/CommandRegistry.h"
#include "host/standin/ide/DebuggerObject.h"
#include "host/standin/ide/Documents.h"
#include "host/standin/ide/IdeFrame.h"
#include "host/standin/ide/KeptParseReport.h"
#include "host/standin/ide/OutputPanes.h"
#include "host/standin/ide/Projects.h"
#include "host/standin/workspace/Workspace.h"
#include "platform/com/ComObject.h"
#include "platform/com/ConnectionPoint.h"

namespace qm::host::standin {

// The stand-in IDE's application object: its main window with the Output
// window, the workspace's projects, the documents and their editor
// commands, the debugger, the application events and the commands add-ins
// add. Made on the IDE's thread, which makes every call but
// PrintToOutputWindow, PrintLinesToOutputWindow and ParseEnded (any thread)
// and the debugger's operations.
class Application : public platform::ComObject<IApplication, platform::IConnectionPointContainer,
                                               IOutputLines, IParseReport> {
public:
    explicit Application(int dockBarId = kFirstDockBarId);
    ~Application() override;

    // IApplication
    HRESULT PrintToOutputWindow(std::u16string_view text) override;
    HRESULT SetAddInInfo(void* instance, IDispatch* commands, std::int32_t bitmapMedium,
                         std::int32_t bitmapLarge, std::int32_t cookie) override;
    HRESULT AddCommand(std::u16string_view commandText, std::u16string_view methodName,
                       std::int32_t bitmapIndex, std::int32_t cookie, VARIANT_BOOL* added) override;
    HRESULT AddCommandBarButton(std::int32_t type, std::u16string_view command,
                                std::int32_t cookie) override;
    HRESULT ExecuteCommand(std::u16string_view command) override;
    HRESULT EnableModeless(VARIANT_BOOL enable) override;
    HRESULT Debugger(IDispatch** debugger) override;
    HRESULT Documents(IDispatch** documents) override;
    HRESULT Projects(IDispatch** projects) override;
    HRESULT ActiveProject(IDispatch** project) override;
    HRESULT ActiveDocument(IDispatch** document) override;
    // IConnectionPointContainer
    HRESULT FindConnectionPoint(platform::REFIID iid, platform::IConnectionPoint** point) override;
    // IOutputLines: the same pane as PrintToOutputWindow
    HRESULT PrintLinesToOutputWindow(std::string_view lines) override;
    // IParseReport: kept, replacing the one before
    HRESULT ParseEnded(const ParseOutcome& outcome) override;
    // The add-in's report of its last parse, none before the first; from
    // any thread.
    std::optional<KeptParseReport> LastParseReport() const;

    // Opens a workspace (.dsw or .dsp) and raises WorkspaceOpen; fails when
    // it cannot be read.
    Status OpenWorkspace(const std::string& path);
    void CloseWorkspace();
    // Writes an empty workspace file at `path`, opens it and raises
    // NewWorkspace; fails when it cannot be written.
    Status NewWorkspace(const std::string& path);
    // The open workspace, if any.
    const Workspace* OpenedWorkspace() const { return workspace_ ? &*workspace_ : nullptr; }
    bool SetActiveProject(const std::string& name);
    // Whether a document an add-in opened may be saved outside the folders
    // of the open workspace's projects; by default it may not (its save is
    // refused and reported), so that a project listing `..\` paths, an
    // absolute path or a link to a folder elsewhere cannot have an add-in's
    // whole-workspace command rewrite files the user did not mean.
    void AllowAddInWritesOutsideWorkspace(bool allow);
    // The debugger object the add-in reaches; none: no debugger.
    void SetDebugger(std::shared_ptr<IDebugger> debugger);
    DebuggerObject* DebuggerObjectOrNull() const { return debugger_.Get(); }

    const IdeFrame& Frame() const { return frame_; }
    OutputPanes& Panes() { return *panes_; }
    CommandRegistry& Commands() { return commands_; }
    standin::Documents& DocumentList() { return *documents_; }
    platform::ConnectionPoint& Events() { return *events_; }
    bool ModelessEnabled() const { return modeless_; }
    // The main window is shown (the IDE has started).
    void Show();

    // Runs an add-in's command as a click on its toolbar button does: the
    // pointer over the button (or the toolbar's start when the command has
    // none), then the command's method.
    HRESULT ClickToolbarButton(std::u16string_view command);
    void DockToolbar(ToolbarDock dock) { frame_.DockToolbar(dock); }

    // From here on the add-ins' toolbar buttons are kept in the IDE's
    // settings (IdeLayout) and put back when their commands are added
    // again at a later start, as the IDE with a desktop does.
    void KeepToolbarsInSettings() { keepToolbars_ = true; }

    // The IDE's own editor commands; false for any other name.
    bool RunEditorCommand(std::u16string_view command);

private:
    std::shared_ptr<OutputPanes> panes_;
    IdeFrame frame_;
    CommandRegistry commands_;
    platform::ComPtr<platform::ConnectionPoint> events_;
    platform::ComPtr<standin::Documents> documents_;
    std::optional<Workspace> workspace_;
    platform::ComPtr<standin::Projects> projects_;
    platform::ComPtr<DebuggerObject> debugger_;
    bool modeless_ = true;
    bool addInWritesAnywhere_ = false;
    mutable std::mutex parseReportLock_;
    std::optional<KeptParseReport> parseReport_;  // under parseReportLock_

    void ConfineAddInWrites();
    bool keepToolbars_ = false;
};

}  // namespace qm::host::standin
