/*
 * Ties Code::Blocks to a session that hosts add-ins. IDE events become the add-ins' events, the
 * open projects are mirrored into a workspace for the session's model, and the add-ins' commands
 * appear in a menu and a toolbar. OnAttach builds the parts and OnRelease takes them down, the
 * add-ins before the log they print to. A command travels from its menu or tool id through
 * commandIds_ to RunCommand.
 */
#include "cbhost/QuillmarkPlugin.h"

#include <cbeditor.h>
#include <cbfunctor.h>
#include <cbproject.h>
#include <cbstyledtextctrl.h>
#include <configmanager.h>
#include <debuggermanager.h>
#include <dlfcn.h>
#include <editormanager.h>
#include <logmanager.h>
#include <manager.h>
#include <projectfile.h>
#include <projectmanager.h>
#include <sdk_events.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "cbhost/CbDebugger.h"
#include "cbhost/CbSession.h"
#include "cbhost/MacroLog.h"
#include "cbhost/NativeWorkspace.h"
#include "cbhost/ScriptedRun.h"
#include "cbhost/SettingsPanel.h"
#include "gui/OutputLine.h"
#include "host/api/IApplicationEvents.h"
#include "platform/text/Ascii.h"
#include "platform/text/Encoding.h"
#include "platform/win/ResourceModule.h"
#include "platform/wx/WxBitmap.h"

namespace qm::cbhost {

namespace {

// The plugin's name: its manifest's and its resource file's.
PluginRegistrant<QuillmarkPlugin> registration("Quillmark");

constexpr int kGlyphWidth = 16;
constexpr int kMaxCommands = 64;  // ids kept for the add-ins' commands

// A Code::Blocks event sink calling a function; the plugin is its owner.
class Sink : public IEventFunctorBase<CodeBlocksEvent> {
public:
    Sink(void* owner, std::function<void(CodeBlocksEvent&)> call)
        : owner_(owner), call_(std::move(call)) {}
    // RemoveAllEventSinksFor compares this pointer with the plugin's, which is how OnRelease gets
    // rid of the sinks.
    void* GetThis() override { return owner_; }
    void Call(CodeBlocksEvent& event) override { call_(event); }

private:
    void* owner_;
    std::function<void(CodeBlocksEvent&)> call_;
};

// Expects UTF-8: wxString::FromUTF8 gives an empty string for bytes that are not valid.
wxString Wx(const std::string& text) {
    return wxString::FromUTF8(text.c_str());
}

std::string Utf8(std::u16string_view text) {
    return qm::platform::Utf16ToUtf8(text);
}

cbEditor* BuiltinEditorOf(CodeBlocksEvent& event) {
    return Manager::Get()->GetEditorManager()->GetBuiltinEditor(event.GetEditor());
}

}  // namespace

QuillmarkPlugin::QuillmarkPlugin() = default;
QuillmarkPlugin::~QuillmarkPlugin() = default;

void QuillmarkPlugin::OnAttach() {
    // One block of consecutive ids: IdOf hands them out from the first, and a single Bind below
    // covers them all.
    firstId_ = wxIdManager::ReserveId(kMaxCommands);
    {
        // Where Code::Blocks' projects are written for the engine: a folder
        // of the plugin's own, removed at its release.
        std::error_code ec;
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "quillmark-cbhost-XXXXXX").string();
        // mkdtemp fills in the X's in place and makes the folder for this user only. If it fails,
        // nativeFolder_ stays empty, and there is neither a debugger nor a mirrored workspace.
        if (::mkdtemp(pattern.data()) != nullptr) {
            nativeFolder_ = pattern;
        }
    }
    session_ = std::make_unique<CbSession>(*this);
    // Made before the add-ins load, because the outcome of loading goes into its journal.
    script_ = std::make_unique<ScriptedRun>(*this, ScriptedRun::FromEnvironment());
    if (!nativeFolder_.empty()) {
        // The add-in's debugger reads what Code::Blocks' gdb has stopped.
        StatusOr<std::unique_ptr<GdbBridge>> bridge = GdbBridge::Open(nativeFolder_ / "gdb");
        // A bridge that cannot open costs the debugger only; the message is logged and the add-ins
        // still load.
        if (bridge) {
            debugger_ = std::make_shared<CbDebugger>(std::move(bridge).value());
            // Set before LoadAddIns, so the debugger is in place when the add-ins start.
            session_->App().SetDebugger(debugger_);
        } else {
            Manager::Get()->GetLogManager()->LogError(
                Wx("Quillmark: no debugger: " + bridge.status().Message()));
        }
    }
    for (const std::string& message : session_->LoadAddIns()) {
        Manager::Get()->GetLogManager()->LogError(Wx("Quillmark: " + message));
        script_->Journal("load failed: " + message);
    }
    for (const auto& loaded : session_->AddIns().AddIns()) {
        script_->Journal("loaded " + loaded.progId + (loaded.connected ? "" : " (refused)"));
    }
    AddLog();
    session_->App().SetActivateOutput([this] { ShowLog(); });
    wxFrame* frame = Manager::Get()->GetAppFrame();
    session_->SetDesktop(frame);
    frame->Bind(wxEVT_MOVE, &QuillmarkPlugin::OnFrameMoved, this);
    frame->Bind(wxEVT_SIZE, &QuillmarkPlugin::OnFrameSized, this);
    RegisterEvents();
    // The last id is inclusive, hence the - 1: a first id of 5000 covers 5000 to 5063.
    Bind(wxEVT_MENU, &QuillmarkPlugin::OnCommand, this, firstId_, firstId_ + kMaxCommands - 1);
}

void QuillmarkPlugin::OnRelease(bool) {
    // The sinks go first, so no Code::Blocks event reaches the plugin while its parts are being
    // taken down.
    Manager::Get()->RemoveAllEventSinksFor(this);
    // Needs debugger_ for its test and its command line, so it must run before the reset below.
    SetGdbInitCommands(false);
    Unbind(wxEVT_MENU, &QuillmarkPlugin::OnCommand, this, firstId_, firstId_ + kMaxCommands - 1);
    if (wxFrame* frame = Manager::Get()->GetAppFrame()) {
        frame->Unbind(wxEVT_MOVE, &QuillmarkPlugin::OnFrameMoved, this);
        frame->Unbind(wxEVT_SIZE, &QuillmarkPlugin::OnFrameSized, this);
    }
    if (session_) {
        // The add-ins go first: their threads print to the log until then.
        std::vector<std::string> modules;
        // The paths are copied now because they are needed after the add-ins have been unloaded.
        for (const auto& loaded : session_->AddIns().AddIns()) {
            modules.push_back(loaded.modulePath);
        }
        session_->UnloadAddIns();
        // A Deliver may still be posted for the GUI thread; it then finds no log instead of the
        // one RemoveLog is about to delete.
        session_->Feed().SetLog(nullptr);
        for (const std::string& module : modules) {
            // Still mapped only when the module kept itself loaded.
            void* still = ::dlopen(module.c_str(), RTLD_NOW | RTLD_NOLOAD);
            script_->Journal((still != nullptr ? "module still loaded " : "module unloaded ") +
                             module);
            // RTLD_NOLOAD loads nothing, but a handle it returns counts as a reference, which is
            // given back here.
            if (still != nullptr) {
                ::dlclose(still);
            }
        }
    }
    RemoveLog();
    session_.reset();
    debugger_.reset();
    if (script_) {
        script_->Journal("released");
        script_.reset();
    }
    wxIdManager::UnreserveId(firstId_, kMaxCommands);
    // Comes after debugger_ is let go, since the bridge's socket and script lie inside this
    // folder.
    if (!nativeFolder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(nativeFolder_, ec);
    }
}

void QuillmarkPlugin::OnFrameMoved(wxMoveEvent& event) {
    // Lets the frame's own handling go on; the plugin only watches.
    event.Skip();
    if (session_) {
        session_->MirrorPlacement(*Manager::Get()->GetAppFrame());
    }
}

void QuillmarkPlugin::OnFrameSized(wxSizeEvent& event) {
    event.Skip();
    if (session_) {
        session_->MirrorPlacement(*Manager::Get()->GetAppFrame());
    }
}

void QuillmarkPlugin::AddLog() {
    auto log = std::make_unique<MacroLog>(
        [this](const std::string& line) { OpenOutputLine(line); },
        [this] {
            if (session_) {
                // Clears the pane, not the log: the pane tells PaneFeed, whose Deliver calls
                // MacroLog::ClearLines, so pane, feed and log stay alike.
                session_->App().Panes().Clear(host::standin::OutputPanes::kMacro);
            }
        });
    // Kept as a plain pointer because ownership leaves with release() in the next statement. It is
    // valid until RemoveLog.
    log_ = log.get();
    CodeBlocksLogEvent add(cbEVT_ADD_LOG_WINDOW, log.release(), _("Quillmark"));
    Manager::Get()->ProcessEvent(add);  // Code::Blocks owns the logger from here
    session_->Feed().SetLog(log_);
}

void QuillmarkPlugin::RemoveLog() {
    if (log_ == nullptr) {
        return;
    }
    CodeBlocksLogEvent remove(cbEVT_REMOVE_LOG_WINDOW, log_);
    Manager::Get()->ProcessEvent(remove);  // deletes the logger
    // From here on ShowLog and a second RemoveLog do nothing.
    log_ = nullptr;
}

// Shows the pane first, then selects this log's tab in it.
void QuillmarkPlugin::ShowLog() {
    if (log_ == nullptr) {
        return;
    }
    CodeBlocksLogEvent show(cbEVT_SHOW_LOG_MANAGER);
    Manager::Get()->ProcessEvent(show);
    CodeBlocksLogEvent toLog(cbEVT_SWITCH_TO_LOG_WINDOW, log_);
    Manager::Get()->ProcessEvent(toLog);
}

void QuillmarkPlugin::RegisterEvents() {
    // Wraps each handler: Skip lets other listeners have the event, and the session test lets the
    // handlers use session_ unchecked. The manager owns the Sink once it is registered.
    auto sink = [this](wxEventType type, std::function<void(CodeBlocksEvent&)> call) {
        Manager::Get()->RegisterEventSink(type, new Sink(this, [this, call](CodeBlocksEvent& e) {
                                              e.Skip();
                                              if (session_) {
                                                  call(e);
                                              }
                                          }));
    };
    // A document event names the editor's file; the add-in asks for its name.
    auto document = [this](void (*raise)(host::IApplicationEvents*, qm::platform::IDispatch*)) {
        return [this, raise](CodeBlocksEvent& event) {
            qm::platform::ComPtr<CbTextDocument> doc = DocumentOf(BuiltinEditorOf(event));
            if (doc) {
                session_->App().Raise(
                    [&](host::IApplicationEvents* events) { raise(events, doc.Get()); });
            }
        };
    };
    sink(cbEVT_EDITOR_SAVE, document([](host::IApplicationEvents* e, qm::platform::IDispatch* d) {
             e->DocumentSave(d);
         }));
    sink(cbEVT_EDITOR_OPEN, [this](CodeBlocksEvent& event) {
        qm::platform::ComPtr<CbTextDocument> doc = DocumentOf(BuiltinEditorOf(event));
        if (!doc) {
            return;
        }
        // A new editor (File > New > Empty file) has no file on disk yet.
        std::error_code ec;
        // A failed look at the disk also gives false, so such a file is announced as new.
        const bool created = !std::filesystem::exists(doc->Path(), ec);
        session_->App().Raise([&](host::IApplicationEvents* events) {
            if (created) {
                events->NewDocument(doc.Get());
            } else {
                events->DocumentOpen(doc.Get());
            }
        });
    });
    sink(cbEVT_EDITOR_CLOSE, document([](host::IApplicationEvents* e, qm::platform::IDispatch* d) {
             e->BeforeDocumentClose(d);
         }));
    sink(cbEVT_EDITOR_ACTIVATED,
         document([](host::IApplicationEvents* e, qm::platform::IDispatch* d) {
             e->WindowActivate(d);
         }));
    sink(cbEVT_EDITOR_DEACTIVATED,
         document([](host::IApplicationEvents* e, qm::platform::IDispatch* d) {
             e->WindowDeactivate(d);
         }));
    // Code::Blocks' compiler plugin announces a build's start and end; of
    // its outcome it tells the exit code only, no counts.
    sink(cbEVT_COMPILER_STARTED, [this](CodeBlocksEvent&) {
        session_->App().Raise([](host::IApplicationEvents* events) { events->BeforeBuildStart(); });
    });
    sink(cbEVT_COMPILER_FINISHED, [this](CodeBlocksEvent& event) {
        // An exit code of 2 reaches the add-ins as 1, and 0 stays 0; the scripted run gets the
        // code itself.
        const int exitCode = event.GetInt();
        session_->App().Raise([exitCode](host::IApplicationEvents* events) {
            events->BuildFinish(exitCode != 0 ? 1 : 0, 0);
        });
        script_->BuildFinished(exitCode);
    });
    sink(cbEVT_APP_START_SHUTDOWN, [this](CodeBlocksEvent&) {
        session_->App().Raise(
            [](host::IApplicationEvents* events) { events->BeforeApplicationShutDown(); });
    });
    sink(cbEVT_APP_STARTUP_DONE, [this](CodeBlocksEvent&) { OnStartupDone(); });
    // Code::Blocks' debugger: its stops are the add-in's BreakpointHit.
    // (Code::Blocks 20.03's gdb debugger announces a stop at a breakpoint
    // by moving its cursor, a pause it was asked for as paused.)
    sink(cbEVT_DEBUGGER_PAUSED, [this](CodeBlocksEvent&) { OnDebuggerPaused(); });
    sink(cbEVT_DEBUGGER_CURSOR_CHANGED, [this](CodeBlocksEvent&) { OnDebuggerPaused(); });
    // Continuing and finishing are treated alike: in both cases there is no stopped program to
    // read any more.
    auto resumed = [this](CodeBlocksEvent&) {
        if (debugger_) {
            debugger_->Continued();
        }
    };
    sink(cbEVT_DEBUGGER_CONTINUED, resumed);
    sink(cbEVT_DEBUGGER_FINISHED, resumed);
    // Code::Blocks' own projects become the workspace the engine reads.
    ProjectManager* projects = Manager::Get()->GetProjectManager();
    sink(cbEVT_WORKSPACE_LOADING_COMPLETE, [this](CodeBlocksEvent&) { MirrorNativeWorkspace(); });
    sink(cbEVT_PROJECT_OPEN, [this, projects](CodeBlocksEvent&) {
        // While a workspace loads, its projects are left to the loading-complete event: five
        // projects then cause one mirror, not five.
        if (!projects->IsLoadingWorkspace()) {
            MirrorNativeWorkspace();
        }
    });
    sink(cbEVT_PROJECT_CLOSE, [this, projects](CodeBlocksEvent&) {
        // When the whole workspace closes, the closing-complete event below does the work instead.
        if (!projects->IsClosingWorkspace()) {
            CallAfter([this] { MirrorNativeWorkspace(); });  // once it is off the list
        }
    });
    sink(cbEVT_WORKSPACE_CLOSING_COMPLETE, [this](CodeBlocksEvent&) {
        // Set when Code::Blocks' projects were opened as a workspace; without it the close is not
        // passed on.
        if (nativeOpen_) {
            nativeOpen_ = false;
            session_->App().CloseWorkspace();  // WorkspaceClose
        }
    });
    sink(cbEVT_PROJECT_NEW, [this](CodeBlocksEvent&) {
        if (session_->App().NewWorkspace((nativeFolder_ / "new.dsw").string()).ok()) {
            nativeOpen_ = true;  // NewWorkspace; the project follows
        }
        CallAfter([this] { MirrorNativeWorkspace(); });
    });
    sink(cbEVT_PROJECT_ACTIVATE, [this](CodeBlocksEvent& event) {
        // The event may carry no project; the active one is then left as it is.
        if (event.GetProject() != nullptr) {
            session_->App().SetActiveProject(
                std::string(event.GetProject()->GetTitle().utf8_str()));
        }
    });
}

void QuillmarkPlugin::OnStartupDone() {
    // Code::Blocks' debugger plugin has its configurations by now.
    SetGdbInitCommands(true);
    // Started after the gdb commands are written, so that a scripted debugging run finds them in
    // place.
    script_->Start();
}

// Adds our line to the configurations of the gdb debugger, or with `ours` false takes it out. Old
// lines of ours are dropped in both cases, so repeated calls leave one at most.
void QuillmarkPlugin::SetGdbInitCommands(bool ours) {
    if (!debugger_) {
        return;
    }
    const wxString line = Wx(debugger_->InitCommand());
    for (auto& [plugin, data] : Manager::Get()->GetDebuggerManager()->GetAllDebuggers()) {
        if (plugin->GetSettingsName() != _T("gdb_debugger")) {
            continue;
        }
        for (cbDebuggerConfiguration* configuration : data.GetConfigurations()) {
            ConfigManagerWrapper config = configuration->GetConfig();
            // The user's own lines stay, and so do none of ours, also from
            // a session that ended without its release.
            wxString kept;
            // The zero character turns off wxSplit's escape handling; otherwise backslashes in the
            // user's commands would be changed.
            for (const wxString& command :
                 wxSplit(config.Read(_T("init_commands")), _T('\n'), _T('\0'))) {
                // Both ends must match: "source /tmp/a/gdb/quillmark-gdb.py" is dropped, while
                // "source /home/my.py" stays.
                if (!(command.StartsWith(_T("source ")) &&
                      command.EndsWith(_T("/quillmark-gdb.py")))) {
                    kept += command + _T("\n");
                }
            }
            // Each kept command got a line break, so the last one is removed; otherwise the
            // setting would gain an empty line with every session.
            if (kept.EndsWith(_T("\n"))) {
                kept.RemoveLast();
            }
            // Our line goes in front, so gdb sources the script before it runs the user's
            // commands.
            config.Write(_T("init_commands"), ours ? line + _T("\n") + kept : kept);
        }
    }
}

void QuillmarkPlugin::OnDebuggerPaused() {
    cbDebuggerPlugin* active = Manager::Get()->GetDebuggerManager()->GetActiveDebugger();
    // IsStopped alone holds also when nothing is debugged.
    const bool stopped = active != nullptr && active->IsRunning() && active->IsStopped();
    if (debugger_) {
        // The debugger is told even when nothing is stopped, as the cursor event can bring control
        // here too. It comes before FireBreakpointHit, so an add-in that reacts to the event finds
        // the new state.
        debugger_->Paused(stopped);
        script_->Journal(std::string("debugger paused") +
                         (debugger_->Connected() ? "" : " (no gdb connected)"));
    }
    if (host::standin::DebuggerObject* object = session_->App().DebuggerObjectOrNull()) {
        object->FireBreakpointHit();
    }
}

bool QuillmarkPlugin::OpenWorkspace(const std::string& path, std::string& error) {
    // Lower case, so Demo.CBP is taken for a Code::Blocks project as well.
    const std::string extension =
        qm::platform::AsciiLower(std::filesystem::path(path).extension().string());
    ProjectManager* projects = Manager::Get()->GetProjectManager();
    // Code::Blocks' own files through Code::Blocks; the Visual C++ ones
    // through the IDE's model, which writes nothing beside them.
    if (extension == ".cbp") {
        // Loading here raises the project events, whose sinks then mirror the projects for the
        // engine.
        if (projects->LoadProject(Wx(path), true) == nullptr) {
            error = path + ": Code::Blocks cannot load it";
            return false;
        }
        return true;
    }
    if (extension == ".workspace") {
        if (!projects->LoadWorkspace(Wx(path))) {
            error = path + ": Code::Blocks cannot load it";
            return false;
        }
        return true;
    }
    if (!session_) {
        return false;
    }
    if (qm::Status opened = session_->App().OpenWorkspace(path); !opened) {
        error = opened.Message();
        return false;
    }
    return true;
}

// Writes the whole workspace anew from the current project list instead of patching it, so it can
// follow any change. It does nothing without a session or a temporary folder.
void QuillmarkPlugin::MirrorNativeWorkspace() {
    if (!session_ || nativeFolder_.empty()) {
        return;
    }
    ProjectManager* manager = Manager::Get()->GetProjectManager();
    std::vector<NativeProject> projects;
    if (ProjectsArray* open = manager->GetProjects()) {
        for (std::size_t i = 0; i < open->GetCount(); ++i) {
            cbProject* project = (*open)[i];
            NativeProject native;
            native.name = std::string(project->GetTitle().utf8_str());
            native.dsp = ImportedFrom(std::string(project->GetFilename().utf8_str()));
            // Sources are gathered only without a .dsp, since WriteNativeWorkspace reads them in
            // that case alone.
            if (native.dsp.empty()) {
                for (int f = 0; f < project->GetFilesCount(); ++f) {
                    native.sources.emplace_back(project->GetFile(f)->file.GetFullPath().utf8_str());
                }
            }
            projects.push_back(std::move(native));
        }
    }
    // The last project has gone: a workspace mirrored earlier is closed, and no empty one is
    // written.
    if (projects.empty()) {
        if (nativeOpen_) {
            nativeOpen_ = false;
            session_->App().CloseWorkspace();
        }
        return;
    }
    StatusOr<std::string> dsw = WriteNativeWorkspace(projects, nativeFolder_);
    // A failed write carries its own status on, so one test below covers both steps.
    const qm::Status opened = dsw ? session_->App().OpenWorkspace(*dsw) : dsw.status();
    if (!opened) {
        Manager::Get()->GetLogManager()->LogError(Wx("Quillmark: " + opened.Message()));
        return;
    }
    nativeOpen_ = true;
    // The written .dsw does not say which project is active, so it is set after opening. The title
    // serves as the name here because it is also the name written into the file.
    if (cbProject* active = manager->GetActiveProject()) {
        session_->App().SetActiveProject(std::string(active->GetTitle().utf8_str()));
    }
    script_->Journal("workspace from Code::Blocks' projects");
}

// The same command gets the same id each time, so its menu entry and its tool share one.
int QuillmarkPlugin::IdOf(const std::string& command) {
    for (const auto& [id, name] : commandIds_) {
        if (name == command) {
            return id;
        }
    }
    // The map's size is the next free offset, which holds as long as entries are not removed: the
    // third command gets firstId_ + 2.
    const int id = firstId_ + static_cast<int>(commandIds_.size());
    commandIds_[id] = command;
    return id;
}

void QuillmarkPlugin::BuildMenu(wxMenuBar* menuBar) {
    if (!session_) {
        return;
    }
    auto* menu = new wxMenu;
    for (const auto& command : session_->App().Commands().Commands()) {
        menu->Append(IdOf(Utf8(command.name)), Wx(Utf8(command.buttonText)),
                     Wx(Utf8(command.statusText)));
    }
    // Placed right after Tools: with Tools at position 6, the menu goes in at 7. Without a Tools
    // menu it goes to the end.
    const int tools = menuBar->FindMenu(_("&Tools"));
    if (tools != wxNOT_FOUND) {
        menuBar->Insert(static_cast<std::size_t>(tools) + 1, menu, _("&Quillmark"));
    } else {
        menuBar->Append(menu, _("&Quillmark"));
    }
}

std::vector<std::string> QuillmarkPlugin::ToolbarCommands() {
    // An add-in adds its buttons on its first load only: the IDE keeps its
    // toolbar from then on, here in Code::Blocks' configuration.
    ConfigManager* config = Manager::Get()->GetConfigManager(_T("quillmark"));
    const auto& registry = session_->App().Commands();
    std::vector<std::string> names;
    for (const auto& button : registry.Buttons()) {
        // A button whose command is not registered is left out, so it is not stored either.
        if (button.type == 1 && registry.Find(button.command) != nullptr) {
            names.push_back(Utf8(button.command));
        }
    }
    // Buttons added in this session replace the stored list.
    if (!names.empty()) {
        wxArrayString kept;
        for (const std::string& name : names) {
            kept.Add(Wx(name));
        }
        config->Write(_T("/toolbar"), kept);
        return names;
    }
    const wxArrayString kept = config->ReadArrayString(_T("/toolbar"));
    for (const wxString& name : kept) {
        names.emplace_back(name.utf8_str());
    }
    // Exists tells a stored list that is empty, which is respected, from one never stored, which
    // falls back to the registered commands.
    if (names.empty() && !config->Exists(_T("/toolbar"))) {
        // Loaded before, but never in this configuration: every command.
        for (const auto& command : registry.Commands()) {
            names.push_back(Utf8(command.name));
        }
    }
    return names;
}

bool QuillmarkPlugin::BuildToolBar(wxToolBar* toolBar) {
    if (!session_) {
        return false;
    }
    const auto& registry = session_->App().Commands();
    auto module = qm::platform::GetResourceModule();
    for (const std::string& name : ToolbarCommands()) {
        const host::standin::AddInCommand* command =
            registry.Find(qm::platform::NarrowToUtf16(name));
        // A stored name may belong to an add-in that did not load this time; its button is
        // skipped.
        if (command == nullptr) {
            continue;
        }
        const host::standin::AddInInfo* info = registry.Info(command->cookie);
        wxBitmap glyph;
        // A missing module or command info is turned into an error status, so it takes the same
        // path as a bitmap that fails to load.
        qm::StatusOr<qm::platform::HBITMAP> loaded =
            module && info ? module->LoadBitmap(info->bitmapMedium)
                           : qm::StatusOr<qm::platform::HBITMAP>(qm::Status::Error("no bitmap"));
        qm::platform::HBITMAP strip = loaded ? *loaded : nullptr;
        if (strip) {
            // The strip holds the glyphs side by side: index 3 starts at pixel 48 and is 16 wide.
            glyph = qm::platform::wx::ToWxBitmap(*strip, command->bitmapIndex * kGlyphWidth,
                                                 kGlyphWidth);
        }
        // The tool needs a valid bitmap, so a command without an image gets a blank one and can
        // still be pressed.
        if (!glyph.IsOk()) {
            glyph = wxBitmap(kGlyphWidth, kGlyphWidth);
        }
        toolBar->AddTool(IdOf(name), Wx(Utf8(command->buttonText)), glyph,
                         Wx(Utf8(command->tooltip)));
    }
    // wxWidgets needs Realize after tools are added, or they may not show.
    toolBar->Realize();
    return true;
}

cbConfigurationPanel* QuillmarkPlugin::GetConfigurationPanel(wxWindow* parent) {
    return new SettingsPanel(parent, [this] { RunCommand("OptionsForParsing"); });
}

void QuillmarkPlugin::OnCommand(wxCommandEvent& event) {
    auto command = commandIds_.find(event.GetId());
    // Bind covers the whole reserved range, so an id not yet given to a command can arrive; it is
    // passed on.
    if (command == commandIds_.end()) {
        event.Skip();
        return;
    }
    RunCommand(command->second);
}

void QuillmarkPlugin::RunCommand(const std::string& name) {
    if (!session_) {
        return;
    }
    // The add-in opens its popup where the pointer is: over the button pressed.
    const wxPoint pointer = wxGetMousePosition();
    // The pointer is in screen coordinates, as wxGetMousePosition gives them.
    session_->Run(qm::platform::NarrowToUtf16(name), pointer.x, pointer.y);
}

void QuillmarkPlugin::OpenOutputLine(const std::string& line) {
    // A line that names no location, such as plain printed text, does nothing when activated.
    if (auto location = gui::ParseOutputLine(line)) {
        OpenAtLine(location->path, location->line);
    }
}

bool QuillmarkPlugin::OpenAtLine(const std::string& path, int line) {
    EditorManager* editors = Manager::Get()->GetEditorManager();
    cbEditor* editor = editors->Open(Wx(path));
    // Null when the file cannot be opened as text in the built-in editor; the user gets a warning
    // in the log.
    if (editor == nullptr) {
        Manager::Get()->GetLogManager()->LogWarning(Wx("Quillmark: cannot open " + path));
        return false;
    }
    editor->Activate();
    editor->GotoLine(line - 1);  // the editor counts lines from 0
    // A double click leaves the focus in the log's list, so it is moved to the text for typing.
    editor->GetControl()->SetFocus();
    return true;
}

}  // namespace qm::cbhost
