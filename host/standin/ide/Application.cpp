#include "host/standin/ide/Application.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <new>

#include "host/api/IApplicationEvents.h"
#include "host/standin/ide/IdeLayout.h"
#include "platform/text/Encoding.h"
#include "platform/win/ActiveWindow.h"
#include "platform/win/Geometry.h"

namespace qm::host::standin {

using namespace platform;

namespace {

template <typename T>
HRESULT HandOut(const ComPtr<T>& object, IDispatch** out) {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = object ? ComPtr<IDispatch>(object.Get()).Detach() : nullptr;
    return S_OK;
}

}  // namespace

Application::Application(int dockBarId)
    : panes_(std::make_shared<OutputPanes>()),
      frame_(IdeFrame::Create(panes_, dockBarId)),
      events_(ComObject<IConnectionPoint>::Make<ConnectionPoint>(IApplicationEvents::kIid)),
      documents_(ComObject<IDocuments>::Make<standin::Documents>(events_)) {
    SetActiveWindow(frame_.main->Handle());
}

Application::~Application() {
    frame_.main->Destroy();
}

void Application::Show() {
    ShowWindow(frame_.main->Handle(), SW_SHOW);
}

HRESULT Application::PrintToOutputWindow(std::u16string_view text) {
    return panes_->Append(OutputPanes::kMacro, Utf16ToUtf8(text)) ? S_OK : E_FAIL;
}

HRESULT Application::PrintLinesToOutputWindow(std::string_view lines) {
    return panes_->AppendLines(OutputPanes::kMacro, lines) ? S_OK : E_FAIL;
}

HRESULT Application::ParseEnded(const ParseOutcome& outcome) {
    KeptParseReport report;
    report.complete = outcome.complete;
    report.scanned = outcome.scanned;
    for (const UnreadableSource& file : outcome.unreadable) {
        report.unreadable.push_back({std::string(file.path), std::string(file.reason)});
    }
    std::lock_guard lock(parseReportLock_);
    parseReport_ = std::move(report);
    return S_OK;
}

std::optional<KeptParseReport> Application::LastParseReport() const {
    std::lock_guard lock(parseReportLock_);
    return parseReport_;
}

HRESULT Application::SetAddInInfo(void* instance, IDispatch* commands, std::int32_t bitmapMedium,
                                  std::int32_t bitmapLarge, std::int32_t cookie) {
    commands_.SetAddInInfo(cookie,
                           {instance, ComPtr<IDispatch>(commands), bitmapMedium, bitmapLarge});
    return S_OK;
}

HRESULT Application::AddCommand(std::u16string_view commandText, std::u16string_view methodName,
                                std::int32_t bitmapIndex, std::int32_t cookie,
                                VARIANT_BOOL* added) {
    if (added == nullptr) {
        return E_POINTER;
    }
    const bool isNew = commands_.AddCommand(commandText, methodName, bitmapIndex, cookie);
    *added = isNew ? VARIANT_TRUE : VARIANT_FALSE;
    if (isNew && keepToolbars_) {
        // The button the add-in made on its first load is on the toolbar
        // the IDE kept.
        const std::u16string name = commands_.Commands().back().name;
        for (const ToolbarEntry& kept : StoredToolbar()) {
            if (kept.command == name) {
                commands_.AddButton(kept.type, name, cookie);
            }
        }
    }
    return S_OK;
}

HRESULT Application::AddCommandBarButton(std::int32_t type, std::u16string_view command,
                                         std::int32_t cookie) {
    commands_.AddButton(type, command, cookie);
    if (keepToolbars_) {
        KeepToolbarButton({type, std::u16string(command)});
    }
    return S_OK;
}

HRESULT Application::ExecuteCommand(std::u16string_view command) {
    try {
        if (RunEditorCommand(command)) {
            return S_OK;
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;  // an editor command on a text too big to hold
    }
    return commands_.Execute(command);
}

HRESULT Application::EnableModeless(VARIANT_BOOL enable) {
    modeless_ = enable != VARIANT_FALSE;
    return S_OK;
}

HRESULT Application::Debugger(IDispatch** debugger) {
    return HandOut(debugger_, debugger);
}

HRESULT Application::Documents(IDispatch** documents) {
    return HandOut(documents_, documents);
}

HRESULT Application::Projects(IDispatch** projects) {
    return HandOut(projects_, projects);
}

HRESULT Application::ActiveProject(IDispatch** project) {
    if (project == nullptr) {
        return E_POINTER;
    }
    *project = nullptr;
    const WorkspaceProject* active = workspace_ ? workspace_->ActiveProject() : nullptr;
    if (active == nullptr) {
        return S_OK;
    }
    return HandOut(ComObject<IGenericProject>::Make<Project>(active->path), project);
}

HRESULT Application::ActiveDocument(IDispatch** document) {
    return HandOut(documents_->Active(), document);
}

HRESULT Application::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
    if (point == nullptr) {
        return E_POINTER;
    }
    *point = nullptr;
    if (iid != IApplicationEvents::kIid) {
        return CONNECT_E_NOCONNECTION;
    }
    *point = ComPtr<IConnectionPoint>(events_.Get()).Detach();
    return S_OK;
}

Status Application::OpenWorkspace(const std::string& path) {
    StatusOr<Workspace> workspace = Workspace::Load(path);
    if (!workspace) {
        return workspace.status();
    }
    workspace_ = std::move(workspace).value();
    std::vector<std::string> paths;
    for (const auto& project : workspace_->Projects()) {
        paths.push_back(project.path);
    }
    projects_ = ComObject<IProjects>::Make<standin::Projects>(paths);
    ConfineAddInWrites();
    events_->Fire<IApplicationEvents>([](IApplicationEvents* sink) { sink->WorkspaceOpen(); });
    return {};
}

void Application::CloseWorkspace() {
    if (!workspace_) {
        return;
    }
    workspace_.reset();
    projects_.Reset();
    ConfineAddInWrites();
    events_->Fire<IApplicationEvents>([](IApplicationEvents* sink) { sink->WorkspaceClose(); });
}

Status Application::NewWorkspace(const std::string& path) {
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << "Microsoft Developer Studio Workspace File, Format Version 6.00\r\n"
                "# WARNING: DO NOT EDIT OR DELETE THIS WORKSPACE FILE!\r\n\r\n";
        if (!file.flush()) {
            return Status::Error(path + ": cannot be written");
        }
    }
    StatusOr<Workspace> workspace = Workspace::Load(path);
    if (!workspace) {
        return workspace.status();
    }
    CloseWorkspace();
    workspace_ = std::move(workspace).value();
    projects_ = ComObject<IProjects>::Make<standin::Projects>(std::vector<std::string>{});
    ConfineAddInWrites();
    events_->Fire<IApplicationEvents>([](IApplicationEvents* sink) { sink->NewWorkspace(); });
    return {};
}

void Application::AllowAddInWritesOutsideWorkspace(bool allow) {
    addInWritesAnywhere_ = allow;
    ConfineAddInWrites();
}

void Application::ConfineAddInWrites() {
    if (addInWritesAnywhere_ || !workspace_) {
        documents_->SetWriteFolders(std::nullopt);
        return;
    }
    std::vector<std::string> folders;
    for (const WorkspaceProject& project : workspace_->Projects()) {
        std::error_code ec;
        folders.push_back(std::filesystem::is_directory(project.path, ec)
                              ? project.path
                              : std::filesystem::path(project.path).parent_path().string());
    }
    // Projects share folders (a folder's workspace has all its project files
    // in one): each folder is resolved once.
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    documents_->SetWriteFolders(std::move(folders));
}

bool Application::SetActiveProject(const std::string& name) {
    return workspace_ && workspace_->SetActiveProject(name);
}

void Application::SetDebugger(std::shared_ptr<IDebugger> debugger) {
    debugger_ = debugger ? ComObject<IDebugger, IConnectionPointContainer>::Make<DebuggerObject>(
                               std::move(debugger))
                         : nullptr;
}

HRESULT Application::ClickToolbarButton(std::u16string_view command) {
    std::size_t index = 0;
    for (const CommandBarButton& button : commands_.Buttons()) {
        if (button.command == command) {
            break;
        }
        ++index;
    }
    if (index == commands_.Buttons().size()) {
        index = 0;
    }
    POINT at = frame_.ButtonCentre(index);
    SetCursorPos(at.x, at.y);
    return commands_.Execute(command);
}

bool Application::RunEditorCommand(std::u16string_view command) {
    auto active = documents_->Active();
    if (command == u"ActivateOutputWindow") {
        SetActiveWindow(frame_.tabStrip->Handle());
    } else if (command == u"FileSaveAll") {
        documents_->SaveAll();
    } else if (command == u"WindowCloseAll") {
        documents_->CloseAll();
    } else if (command == u"SelectAll" || command == u"SelectionTabify" ||
               command == u"SelectionUntabify" || command == u"FileSave" ||
               command == u"FileClose") {
        // Editor commands act on the active document; without one they do nothing.
        if (!active) {
            return true;
        }
        if (command == u"SelectAll") {
            active->SelectAll();
        } else if (command == u"SelectionTabify") {
            active->TabifySelection(true);
        } else if (command == u"SelectionUntabify") {
            active->TabifySelection(false);
        } else if (command == u"FileSave") {
            documents_->Save(active).Ignore();  // the documents' report tells of a refusal
        } else {
            documents_->Close(active);
        }
    } else {
        return false;
    }
    return true;
}

}  // namespace qm::host::standin
