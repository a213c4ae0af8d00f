#include "gui/MainWindow.h"

#include <wx/busyinfo.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/textdlg.h>

#include <algorithm>
#include <filesystem>

#include "gui/EditorPage.h"
#include "gui/NativeWindow.h"
#include "gui/OutputLine.h"
#include "gui/ProjectFiles.h"
#include "host/standin/ide/IdeLayout.h"
#include "platform/text/Encoding.h"
#include "platform/win/Geometry.h"
#include "platform/win/ResourceModule.h"
#include "platform/wx/WxBackend.h"
#include "platform/wx/WxBitmap.h"

namespace qm::gui {

using namespace platform;

namespace {

// The ids start above wxID_HIGHEST to stay clear of stock ids such as wxID_SAVE, which the same
// handler switches on. The fixed ones end at wxID_HIGHEST + 6, well below the first command's +
// 100.
enum MenuId {
    kOpenWorkspace = wxID_HIGHEST + 1,
    kOpenFile,
    kNewWorkspace,
    kStartDebugging,
    kBreakpoint,
    kRunContinue,
    kFirstCommand = wxID_HIGHEST + 100,  // one per add-in command from here
};

// Width in pixels of one button's cell in an add-in's bitmap strip: the button with bitmapIndex 2
// starts at 2 * 16 = 32.
constexpr int kGlyphWidth = 16;

// Carries a project or file path on a tree item.
class PathData : public wxTreeItemData {
public:
    explicit PathData(std::string file) : path(std::move(file)) {}
    std::string path;
};

// Reads the text as UTF-8 whatever the locale is; the model's UTF-16 texts go through Utf16ToUtf8
// first.
wxString Wx(const std::string& text) {
    return wxString::FromUTF8(text.c_str());
}

}  // namespace

// The widgets are built and the stored layout applied before the move, size and sash handlers are
// bound, so these do not run on a half-built window. The frame is left for the caller to show. The
// add-ins must be loaded by now, because the menus and the toolbar read the command registry once.
MainWindow::MainWindow(IdeSession& session)
    : wxFrame(nullptr, wxID_ANY, Wx(GetWindowText(session.App().Frame().main->Handle())),
              wxDefaultPosition, wxSize(1100, 760)),
      session_(session),
      refresh_(this) {
    vertical_ = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxSP_LIVE_UPDATE | wxSP_3DSASH);
    horizontal_ = new wxSplitterWindow(vertical_, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxSP_LIVE_UPDATE | wxSP_3DSASH);
    tree_ = new wxTreeCtrl(horizontal_, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                           wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE);
    editors_ = new wxNotebook(horizontal_, wxID_ANY);
    // Where the user left the window and its panes, as the IDE keeps it.
    auto placement = host::standin::StoredMainWindow();
    if (placement) {
        SetSize(placement->x, placement->y, placement->width, placement->height);
        // A stored size under the minimum pane size set below is raised to it: 30 becomes 80.
        treeWidth_ = std::max(80, placement->treeWidth);
        outputHeight_ = std::max(80, placement->outputHeight);
    }
    horizontal_->SplitVertically(tree_, editors_, treeWidth_);
    horizontal_->SetMinimumPaneSize(80);
    output_ =
        new OutputWindow(vertical_, session.App().Panes(), session.App().Frame().tabStrip->Handle(),
                         [this](const std::string& line) { OpenOutputLine(line); });
    // A negative position counts from the bottom: with an outputHeight_ of 200 the sash stands 200
    // pixels above the lower edge.
    vertical_->SplitHorizontally(horizontal_, output_, -outputHeight_);
    // Gravity 1.0 gives a change in height to the upper pane, so the output pane keeps its height
    // when the window is resized.
    vertical_->SetSashGravity(1.0);
    vertical_->SetMinimumPaneSize(80);
    CreateStatusBar();
    SetMinSize(wxSize(640, 480));
    // The menus go first, as BuildToolBar looks its tool ids up in the commandIds_ filled here.
    BuildMenus();
    BuildToolBar();

    tree_->Bind(wxEVT_TREE_ITEM_ACTIVATED, [this](wxTreeEvent& event) {
        auto* data = dynamic_cast<PathData*>(tree_->GetItemData(event.GetItem()));
        // A project item carries a path too, but one with files below it is not opened. The root
        // has no data, which the null test catches.
        if (data != nullptr && !tree_->ItemHasChildren(event.GetItem())) {
            OpenDocument(data->path);
        }
    });
    // Keeps the model's active document the same as the tab the user sees. There may be no active
    // editor once the last tab is gone.
    editors_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        event.Skip();
        if (EditorPage* page = ActiveEditor()) {
            session_.App().DocumentList().OpenFile(page->Document()->Path());  // activates it
        }
    });
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Sync(); });
    Bind(wxEVT_MOVE, [this](wxMoveEvent& event) {
        event.Skip();
        MirrorPlacement();
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Without Skip the frame's own size handling, which lays the splitter out in the new
        // client area, would not run.
        event.Skip();
        MirrorPlacement();
    });
    for (wxSplitterWindow* splitter : {vertical_, horizontal_}) {
        splitter->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, [this](wxSplitterEvent& event) {
            event.Skip();
            // wx lets handlers of this event still change or refuse the position, so the sash is
            // read after the event is done.
            CallAfter([this] {
                treeWidth_ = horizontal_->GetSashPosition();
                // Height is what lies below the sash: a splitter 700 high with its sash at 500
                // gives 200.
                outputHeight_ = vertical_->GetSize().y - vertical_->GetSashPosition();
                MirrorPlacement();
            });
        });
    }
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        event.Skip();
        KeepLayout();
    });
    // The Output window fills from the add-in's threads; it is looked at often.
    refresh_.Start(100);
    if (auto* backend = wx::WxBackend::Current()) {
        backend->SetDesktop(session.App().Frame().main->Handle(), this);
    }
    RealizeBeforeShow(*this);
}

MainWindow::~MainWindow() {
    // No tick may call Sync while the widgets are being taken down.
    refresh_.Stop();
    // The close handler has not run when the window goes by Destroy alone, as in GuiApp::Stop, so
    // the layout is stored here as well.
    KeepLayout();
    // The backend lives longer than this frame, so the pointer it got in the constructor is taken
    // back.
    if (auto* backend = wx::WxBackend::Current()) {
        backend->SetDesktop(HWND(), nullptr);
    }
}

void MainWindow::BuildMenus() {
    auto* file = new wxMenu;
    file->Append(kOpenWorkspace, "&Open Workspace...\tCtrl+O");
    file->Append(kNewWorkspace, "&New Workspace...");
    file->Append(kOpenFile, "Open &File...");
    file->AppendSeparator();
    file->Append(wxID_SAVE, "&Save\tCtrl+S");
    file->Append(wxID_CLOSE, "&Close\tCtrl+W");
    file->AppendSeparator();
    file->Append(wxID_EXIT, "E&xit\tCtrl+Q");
    auto* commands = new wxMenu;
    // Ids are handed out in registry order: the first command gets kFirstCommand, the second
    // kFirstCommand + 1. The map leads from the id in an event back to the command's name.
    int id = kFirstCommand;
    for (const auto& command : session_.App().Commands().Commands()) {
        commandIds_[id] = Utf16ToUtf8(command.name);
        commands->Append(id++, Wx(Utf16ToUtf8(command.buttonText)),
                         Wx(Utf16ToUtf8(command.statusText)));
    }
    auto* debug = new wxMenu;
    debug->Append(kStartDebugging, "&Start Program...");
    debug->Append(kBreakpoint, "&Breakpoint at Caret\tF9");
    debug->Append(kRunContinue, "&Run / Continue\tF5");
    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    bar->Append(commands, "&Quillmark");
    bar->Append(debug, "&Debug");
    SetMenuBar(bar);

    // One handler serves the whole menu bar. Add-in commands are looked up first, then the fixed
    // ids; an id that is neither is skipped on to wx.
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        auto command = commandIds_.find(event.GetId());
        if (command != commandIds_.end()) {
            RunFromMenu(command->second);
            return;
        }
        switch (event.GetId()) {
            case kOpenWorkspace: {
                wxFileDialog dialog(this, "Open Workspace", "", "",
                                    "Workspaces and projects (*.dsw;*.dsp)|*.dsw;*.dsp",
                                    wxFD_OPEN | wxFD_FILE_MUST_EXIST);
                if (dialog.ShowModal() == wxID_OK) {
                    OpenWorkspace(std::string(dialog.GetPath().utf8_str()));
                }
                break;
            }
            case kOpenFile: {
                wxFileDialog dialog(this, "Open File", "", "",
                                    "C and C++ files (*.c;*.cpp;*.cxx;*.h;*.hpp;*.inl)|"
                                    "*.c;*.cpp;*.cxx;*.h;*.hpp;*.inl|All files|*",
                                    wxFD_OPEN | wxFD_FILE_MUST_EXIST);
                if (dialog.ShowModal() == wxID_OK) {
                    OpenDocument(std::string(dialog.GetPath().utf8_str()));
                }
                break;
            }
            case kNewWorkspace: {
                wxFileDialog dialog(this, "New Workspace", "", "new.dsw",
                                    "Workspaces (*.dsw)|*.dsw", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
                if (dialog.ShowModal() == wxID_OK) {
                    NewWorkspace(std::string(dialog.GetPath().utf8_str()));
                }
                break;
            }
            case wxID_SAVE:
                if (EditorPage* page = ActiveEditor()) {
                    // DocumentSave reaches the add-ins, which re-scan the file.
                    Status(session_.App().DocumentList().Save(page->Document()).ok()
                               ? "Saved " + page->Document()->Path()
                               : "Cannot save " + page->Document()->Path());
                }
                break;
            case wxID_CLOSE:
                if (EditorPage* page = ActiveEditor()) {
                    // The tab is not removed here. Sync deletes the page whose document has left
                    // the model's list, so a document that is still listed keeps its tab.
                    session_.App().DocumentList().Close(page->Document());
                    Sync();
                }
                break;
            case wxID_EXIT:
                // Close sends the close event, so the handlers that store the layout and clear the
                // app's pointer run as they do for the window's close button.
                Close();
                break;
            case kStartDebugging: {
                wxFileDialog dialog(this, "Start Program", "", "", "*",
                                    wxFD_OPEN | wxFD_FILE_MUST_EXIST);
                // Cancelling either dialog starts nothing, while an empty text confirmed with OK
                // starts the program without arguments.
                if (dialog.ShowModal() != wxID_OK) {
                    break;
                }
                wxTextEntryDialog arguments(this, "Arguments of " + dialog.GetFilename() + ":",
                                            "Start Program");
                if (arguments.ShowModal() == wxID_OK) {
                    StartDebugging(std::string(dialog.GetPath().utf8_str()),
                                   std::string(arguments.GetValue().utf8_str()));
                }
                break;
            }
            case kBreakpoint:
                BreakpointAtCaret();
                break;
            case kRunContinue:
                RunOrContinue();
                break;
            default:
                event.Skip();
        }
    });
}

void MainWindow::BuildToolBar() {
    toolBar_ = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TEXT);
    const auto& registry = session_.App().Commands();
    // A button names its command, and its cookie leads to the add-in that supplies the bitmap. A
    // button whose command is not registered gets no tool.
    for (const auto& button : registry.Buttons()) {
        const host::standin::AddInCommand* command = registry.Find(button.command);
        const host::standin::AddInInfo* info = registry.Info(button.cookie);
        if (command == nullptr || button.type != 1) {
            continue;
        }
        wxBitmap glyph;
        auto module = GetResourceModule();
        HBITMAP strip;
        // A missing module, add-in entry or bitmap is no error: strip stays empty and the tool is
        // added with a substitute of the same width below.
        if (module && info) {
            if (StatusOr<HBITMAP> loaded = module->LoadBitmap(info->bitmapMedium)) {
                strip = *loaded;
            }
        }
        if (strip) {
            glyph = wx::ToWxBitmap(*strip, command->bitmapIndex * kGlyphWidth, kGlyphWidth);
        }
        if (!glyph.IsOk()) {
            glyph = wxBitmap(kGlyphWidth, kGlyphWidth);
        }
        // The tool takes the id its command already has in the menu, so both find the name in the
        // same map.
        int id = kFirstCommand;
        for (const auto& [menuId, name] : commandIds_) {
            if (name == Utf16ToUtf8(command->name)) {
                id = menuId;
            }
        }
        toolBar_->AddTool(id, Wx(Utf16ToUtf8(command->buttonText)), glyph,
                          Wx(Utf16ToUtf8(command->tooltip)));
    }
    toolBar_->Realize();
    // A tool press has the same event type as a menu choice and would travel up to the frame's
    // menu handler. Ending it here keeps the command from running through RunFromMenu, which would
    // place the popup at the pointer.
    toolBar_->Bind(wxEVT_TOOL, [this](wxCommandEvent& event) {
        auto command = commandIds_.find(event.GetId());
        if (command == commandIds_.end()) {
            event.Skip();
            return;
        }
        // The add-in places its popup at the toolbar under the message's
        // position: the pressed tool's, wherever the pointer is (a key
        // press on a focused tool presses it too).
        MirrorPlacement();
        const wxRect tool = ToolScreenRect(*toolBar_, toolBar_->GetToolPos(event.GetId()));
        // The middle of the tool: a position of (100, 40) and a size of 24 by 22 give (112, 51).
        // Without a rectangle for the tool the real pointer has to do.
        const wxPoint at =
            tool.IsEmpty() ? wxGetMousePosition() : tool.GetPosition() + tool.GetSize() / 2;
        SetCursorPos(at.x, at.y);
        RunCommand(command->second);
    });
}

// Searches the map backwards, from name to id; wxID_NONE means that no menu entry was made for the
// command.
int MainWindow::ToolOf(const std::string& command) const {
    for (const auto& [id, name] : commandIds_) {
        if (name == command) {
            return id;
        }
    }
    return wxID_NONE;
}

void MainWindow::RunCommand(const std::string& name) {
    const HRESULT result = session_.Execute(name);
    Status(name + (SUCCEEDED(result) ? ": done" : ": failed"));
    // Shows the command's effect on the editors and the output at once instead of at the next
    // tick.
    Sync();
}

void MainWindow::RunFromMenu(const std::string& name) {
    // The menu the command came from stands under the pointer while it
    // runs (its own window is gone by then): a popup the command opens
    // "at the window it came from" opens at the pointer.
    MirrorPlacement();
    const wxPoint pointer = wxGetMousePosition();
    HWND main = session_.App().Frame().main->Handle();
    // "#32768" is the Win32 class name of a menu window. This one pixel popup stands in for the
    // closed menu and must last until RunCommand has returned.
    auto menu = Window::Create<Window>(main, "#32768", 0, "");  // a popup: screen coordinates
    MoveWindow(menu->Handle(), pointer.x, pointer.y, 1, 1);
    menu->SetVisible(true);
    SetCursorPos(pointer.x, pointer.y);
    RunCommand(name);
    menu->Destroy();
}

void MainWindow::Status(const std::string& text) {
    SetStatusText(Wx(text));
}

// Methods that fail put their reason in the status bar before returning false, and the app reads
// it here for its error output. It has to be read before another action replaces the text.
std::string MainWindow::StatusText() const {
    return std::string(GetStatusBar()->GetStatusText().utf8_str());
}

namespace {

// Moves a model window over `screen`: a child in its parent's client
// coordinates, any other window in the screen's.
void PlaceOver(const HWND& model, const wxRect& screen) {
    // GetParent also answers with the owner of a popup, whose position is in screen coordinates,
    // so the WS_CHILD style is tested as well. A child meant for screen (300, 200) in a parent
    // whose client area starts at (100, 50) is moved to (200, 150).
    POINT at{screen.x, screen.y};
    HWND parent = GetParent(model);
    if (parent && (GetWindowLong(model, GWL_STYLE) & WS_CHILD) != 0) {
        ScreenToClient(parent, at);
    }
    MoveWindow(model, at.x, at.y, screen.width, screen.height);
}

}  // namespace

void MainWindow::MirrorPlacement() {
    // The add-in finds the IDE's windows in the model and places its
    // dialogs and popups by them: each stands where its widget is.
    if (!IsShownOnScreen()) {
        return;  // placed once it is shown
    }
    // While the window is minimized or maximized placed_ keeps the last normal rectangle, so a
    // maximized size is not stored as the normal one.
    if (!IsIconized() && !IsMaximized()) {
        placed_ = GetRect();  // what the next start restores
    }
    const host::standin::IdeFrame& frame = session_.App().Frame();
    PlaceOver(frame.main->Handle(), GetScreenRect());
    if (toolBar_ != nullptr) {
        PlaceOver(frame.toolbar->Handle(), toolBar_->GetScreenRect());
    }
    // The tab strip is measured from the first page's lower edge below, so without a page there is
    // nothing to place it by.
    if (output_ == nullptr || output_->GetPageCount() == 0) {
        return;
    }
    // The Output window's chain (dock bar, two frames) covers the notebook;
    // its tab strip is the row below the pages.
    const wxRect window = output_->GetScreenRect();
    HWND strip = frame.tabStrip->Handle();
    std::vector<HWND> chain;
    // Collects the windows between the strip and the main frame, innermost first; a missing parent
    // ends the walk too.
    for (HWND up = platform::GetParent(strip); up && up != frame.main->Handle();
         up = platform::GetParent(up)) {
        chain.push_back(up);
    }
    // Placed from the outermost inwards: PlaceOver converts through the parent's position, so the
    // parent must already stand in its new place when its child is moved.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        PlaceOver(*it, window);
    }
    const wxRect page = output_->GetPage(0)->GetScreenRect();
    // GetBottom is the last row inside a rectangle. A page ending at 579 in a window ending at 599
    // gives a strip from 580 with a height of 20. The max keeps one row when the page reaches the
    // window's edge.
    PlaceOver(strip, wxRect(window.x, page.GetBottom() + 1, window.width,
                            std::max(1, window.GetBottom() - page.GetBottom())));
}

void MainWindow::KeepLayout() {
    // placed_ is filled once the window has been on screen in its normal state. Until then nothing
    // is written, so a window that was not shown leaves the stored layout alone.
    if (placed_.width > 0) {
        host::standin::KeepMainWindow(
            {placed_.x, placed_.y, placed_.width, placed_.height, treeWidth_, outputHeight_});
    }
}

bool MainWindow::OpenWorkspace(const std::string& path) {
    // The type needs its qm:: here, because the plain name Status means this class's method. When
    // opening fails, the tree keeps what it showed.
    if (qm::Status opened = session_.App().OpenWorkspace(path); !opened) {
        Status(opened.Message());
        return false;
    }
    FillTree();
    Status("Opened " + path);
    return true;
}

bool MainWindow::NewWorkspace(const std::string& path) {
    if (qm::Status made = session_.App().NewWorkspace(path); !made) {
        Status(made.Message());
        return false;
    }
    FillTree();
    Status("New workspace " + path);
    return true;
}

void MainWindow::FillTree() {
    // The tree owns the PathData of its items and deletes them along with the items. The content
    // is built anew after a workspace is opened or made; Sync does not refresh it.
    tree_->DeleteAllItems();
    const host::standin::Workspace* workspace = session_.App().OpenedWorkspace();
    if (workspace == nullptr) {
        return;
    }
    const std::filesystem::path path(workspace->Path());
    // The root shows the file name without folder and extension: /src/app.dsw becomes Workspace
    // 'app'.
    wxTreeItemId root = tree_->AddRoot("Workspace '" + Wx(path.stem().string()) + "'");
    for (const auto& project : workspace->Projects()) {
        wxTreeItemId item = tree_->AppendItem(root, Wx(project.name + " files"), -1, -1,
                                              new PathData(project.path));
        for (const std::string& file : ProjectSourceFiles(project.path)) {
            tree_->AppendItem(item, Wx(std::filesystem::path(file).filename().string()), -1, -1,
                              new PathData(file));
        }
        tree_->Expand(item);
    }
    tree_->Expand(root);
}

// Compares the text of the paths exactly, so callers must use the spelling the document itself
// reports.
EditorPage* MainWindow::FindEditor(const std::string& path) const {
    for (std::size_t i = 0; i < editors_->GetPageCount(); ++i) {
        auto* page = dynamic_cast<EditorPage*>(editors_->GetPage(i));
        if (page != nullptr && page->Document()->Path() == path) {
            return page;
        }
    }
    return nullptr;
}

EditorPage* MainWindow::ActiveEditor() const {
    const int page = editors_->GetSelection();
    return page == wxNOT_FOUND
               ? nullptr
               : dynamic_cast<EditorPage*>(editors_->GetPage(static_cast<std::size_t>(page)));
}

EditorPage* MainWindow::OpenDocument(const std::string& path, int line) {
    auto document = session_.App().DocumentList().OpenFile(path);
    if (!document) {
        Status("Cannot open " + path);
        return nullptr;
    }
    // Searched by the document's own path, which may be spelled differently from the one passed
    // in. A file that has a tab already is brought to the front instead of getting a second one.
    EditorPage* page = FindEditor(document->Path());
    if (page == nullptr) {
        page = new EditorPage(editors_, document);
        editors_->AddPage(page, page->Title(), true);
        // breakpoints_ outlasts the tabs, so a file that was closed and opened again gets its
        // markers back.
        MarkBreakpoints(*page);
        // LineFromPosition counts from 0, so a click beside the first line gives 0 + 1 = 1. The
        // caret is moved first because BreakpointAtCaret takes its line from there. The handler is
        // bound to the page itself and so does not outlive the captured pointer.
        page->Bind(wxEVT_STC_MARGINCLICK, [this, page](wxStyledTextEvent& event) {
            // A click beside a line: a breakpoint there.
            page->GoToLine(page->LineFromPosition(event.GetPosition()) + 1);
            BreakpointAtCaret();
        });
    } else {
        editors_->SetSelection(static_cast<std::size_t>(editors_->FindPage(page)));
    }
    // A line of 0 or less means that none was asked for, and the caret stays where it is.
    if (line > 0) {
        page->GoToLine(line);
    }
    return page;
}

void MainWindow::OpenOutputLine(const std::string& line) {
    // Output text that names no location is ignored.
    if (auto location = ParseOutputLine(line)) {
        OpenDocument(location->path, location->line);
    }
}

void MainWindow::Sync() {
    output_->Sync();
    const auto& open = session_.App().DocumentList().All();
    // Runs backwards because DeletePage moves the later pages down: after deleting page 2 of four,
    // pages 0 and 1 still have their numbers. An empty notebook skips the loop.
    for (std::size_t i = editors_->GetPageCount(); i-- > 0;) {
        auto* page = dynamic_cast<EditorPage*>(editors_->GetPage(i));
        if (page == nullptr) {
            continue;
        }
        // Compared by object and not by path, so a file that the model closed and opened as a new
        // document does not keep the old page.
        const bool stillOpen = std::any_of(open.begin(), open.end(), [page](const auto& document) {
            return document.Get() == page->Document().Get();
        });
        if (!stillOpen) {
            editors_->DeletePage(i);  // the IDE closed it
            continue;
        }
        page->Sync();
        // Sync runs about ten times a second, so the tab's text is set just when it differs, which
        // spares needless redrawing.
        if (editors_->GetPageText(i) != page->Title()) {
            editors_->SetPageText(i, page->Title());
        }
    }
}

bool MainWindow::StartDebugging(const std::string& program, const std::string& arguments) {
    std::string error;
    // The new gdb knows no breakpoints and has run nothing yet, so the marks of the earlier
    // session go. With running_ false the next F5 runs the program from its start instead of
    // continuing it.
    running_ = false;
    breakpoints_.clear();
    for (std::size_t i = 0; i < editors_->GetPageCount(); ++i) {
        if (auto* page = dynamic_cast<EditorPage*>(editors_->GetPage(i))) {
            page->MarkerDeleteAll(EditorPage::kBreakpointMarker);
            page->MarkStopped(0);
        }
    }
    if (!session_.StartDebugging(program, arguments, error)) {
        Status(error);
        return false;
    }
    Status("Debugging " + std::filesystem::path(program).filename().string());
    return true;
}

bool MainWindow::BreakpointAtCaret() {
    EditorPage* page = ActiveEditor();
    if (page == nullptr || !session_.Debugging()) {
        Status("Start a program and open its source first");
        return false;
    }
    const int line = page->Document()->CaretLine();
    const bool set = session_.InsertBreakpoint(page->Document()->Path(), line);
    Status(set ? "Breakpoint at line " + std::to_string(line) : "gdb refused the breakpoint");
    // A line goes into breakpoints_ and gets its marker after gdb has accepted it, so a refused
    // one leaves no mark.
    if (set) {
        breakpoints_[page->Document()->Path()].push_back(line);
        page->MarkBreakpoint(line);
    }
    return set;
}

bool MainWindow::BreakAt(const std::string& location) {
    if (!session_.Debugging()) {
        Status("Start a program first");
        return false;
    }
    // The location may be a function name, which gives no file and line to mark, so nothing is
    // added to breakpoints_ and no marker is drawn.
    const bool set = session_.InsertBreakpoint(location);
    Status(set ? "Breakpoint at " + location : "gdb refused the breakpoint " + location);
    return set;
}

void MainWindow::MarkBreakpoints(EditorPage& page) const {
    auto kept = breakpoints_.find(page.Document()->Path());
    if (kept != breakpoints_.end()) {
        for (int line : kept->second) {
            page.MarkBreakpoint(line);
        }
    }
}

bool MainWindow::RunOrContinue() {
    if (!session_.Debugging()) {
        Status("Start a program first");
        return false;
    }
    // The call below returns at the next stop or at the program's end, and the window does not
    // respond until then.
    wxBusyCursor busy;
    // The first F5 runs the program and a later one continues it. When the program ends, false
    // goes into running_, so the F5 after that runs it again.
    const bool stopped = running_ ? session_.Continue() : session_.Run();
    running_ = stopped;
    Status(stopped ? "Stopped" : "The program ended");
    // Comes after the status text and after running_ is set, which it reads to decide whether
    // there is a stop to show.
    ShowStop();
    return stopped;
}

void MainWindow::ShowStop() {
    // The marker leaves the line the program left.
    if (EditorPage* before = FindEditor(stoppedFile_)) {
        before->MarkStopped(0);
    }
    // Cleared before the new stop is known, so a stop without a source line, or in a file that
    // cannot be opened, leaves no old name behind.
    stoppedFile_.clear();
    auto at = running_ ? session_.StoppedAt() : std::nullopt;
    if (!at) {
        return;
    }
    if (EditorPage* page = OpenDocument(at->file)) {
        // Keeps the document's spelling of the path and not gdb's, since FindEditor has to match
        // it at the next stop.
        stoppedFile_ = page->Document()->Path();
        page->MarkStopped(at->line);
    }
}

}  // namespace qm::gui
