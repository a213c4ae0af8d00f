#include "platform/wx/WxBackend.h"

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>

#include "platform/help/HtmlHelp.h"
#include "platform/win/ActiveWindow.h"
#include "platform/win/Dialog.h"
#include "platform/win/Geometry.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ModalHook.h"
#include "platform/win/PropertySheet.h"
#include "platform/win/Styles.h"
#include "platform/win/WaitCursor.h"
#include "platform/wx/HelpTip.h"
#include "platform/wx/ModelDialog.h"
#include "platform/wx/WxModal.h"

namespace qm::platform::wx {

namespace {
std::atomic<WxBackend*> current{nullptr};  // read by any thread that destroys a window

// Windows of the model that are top-level windows of the desktop.
void OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (WxBackend* shown = current.load()) {
        shown->Pump();
    }
}

// How long a thread's message box waits for the GUI thread to show it. A
// GUI thread that does not come to it in this time is most likely waiting
// for that very thread (a walk being stopped), so the box gets its default.
constexpr std::chrono::seconds kPickUpTime{2};

// Windows of other classes get no wx window of their own from SyncAll, even when they are
// top-level and visible.
bool Shows(const Window& window) {
    return window.ClassName() == DialogWindow::kClassName ||
           window.ClassName() == HelpPopup::kClassName;
}
}  // namespace

// One message box shared by the asking thread and the GUI thread. It goes from Waiting to Shown to
// Answered, and can become Abandoned from either of the first two. The request is a copy, so the
// GUI thread never touches the asker's own, which may be gone after a timeout. The mutex guards
// the state and the answer.
struct WxBackend::PendingBox {
    enum class State { Waiting, Shown, Answered, Abandoned };
    explicit PendingBox(const ModalRequest& asked) : request(asked) {}
    std::mutex mutex;
    std::condition_variable changed;
    ModalRequest request;
    State state = State::Waiting;
};

std::shared_ptr<WxBackend> WxBackend::Install() {
    std::shared_ptr<WxBackend> backend(new WxBackend());
    // The calling thread's queue becomes the one whose messages wake the wx loop, so this must run
    // on the GUI thread.
    backend->guiQueueHold_ = MessageQueue::ForCurrentThread();
    backend->guiQueue_ = backend->guiQueueHold_.get();
    current = backend.get();
    std::vector<RECT> screens;
    const wxRect area = wxGetClientDisplayRect();
    // GetRight and GetBottom name the last pixel inside, while RECT ends one past it: an area 1920
    // wide at x = 0 has GetRight() 1919 and right 1920.
    screens.push_back(RECT{area.x, area.y, area.GetRight() + 1, area.GetBottom() + 1});
    SetScreens(screens);
    wxTheApp->Bind(wxEVT_IDLE, &OnIdle);
    SetWindowBackend(backend);
    return backend;
}

void WxBackend::Uninstall() {
    SetWindowBackend(nullptr);
    {
        // Threads still waiting for a box get their default.
        std::lock_guard guard(boxMutex_);
        for (const auto& box : pendingBoxes_) {
            // boxMutex_ is taken before a box's own mutex here. Elsewhere the two are taken one
            // after the other, never the other way round, which rules out a deadlock.
            std::lock_guard boxGuard(box->mutex);
            box->state = PendingBox::State::Abandoned;
            box->changed.notify_all();
        }
        pendingBoxes_.clear();
    }
    if (wxTheApp != nullptr) {
        wxTheApp->Unbind(wxEVT_IDLE, &OnIdle);
    }
    for (ModelDialog* peer : peers_) {
        peer->Destroy();
    }
    peers_.clear();
    if (busy_) {
        wxEndBusyCursor();
        busy_ = false;
    }
    current = nullptr;
}

WxBackend* WxBackend::Current() {
    return current;
}

void WxBackend::SetDesktop(HWND model, wxWindow* window) {
    desktopModel_ = std::move(model);
    desktop_ = window;
}

// Runs on whichever thread makes the window, so it only records the handle. The dialog is made
// later by SyncAll, once the window is visible.
void WxBackend::WindowCreated(Window& window) {
    if (!window.Parent()) {
        std::lock_guard guard(mutex_);
        topLevels_.push_back(window.Handle());
    }
}

void WxBackend::WindowDestroyed(Window& window) {
    // Nothing may refer to the window after this (the module that made it
    // may be unloaded next): its peer goes now and lets go of it.
    {
        std::lock_guard guard(mutex_);
        topLevels_.erase(std::remove_if(topLevels_.begin(), topLevels_.end(),
                                        [&window](const HWND& h) {
                                            auto alive = h.Lock();
                                            return !alive || alive.get() == &window;
                                        }),
                         topLevels_.end());
    }
    // Widgets may be touched only on the GUI thread. A window of another thread has no dialog to
    // remove, since SyncAll passes such windows over.
    if (window.OwnerThread() != std::this_thread::get_id() || current == nullptr ||
        !wxIsMainThread()) {
        return;
    }
    for (ModelDialog* peer : peers_) {
        auto model = peer->Model().Lock();
        if (model.get() == &window) {
            model.reset();
            // The peer is still valid for Detach: wx puts off deleting a top-level window, and a
            // modal one is left for RunModal to destroy.
            Forget(peer);
            peer->Detach();
            break;
        }
    }
    if (auto popup = tipModel_.Lock(); !popup || popup.get() == &window) {
        tipModel_ = HWND();
    }
}

void WxBackend::MessagePosted(MessageQueue& queue) {
    // The exchange merges a burst of posts: the first queues a Pump, and the rest find the flag
    // set until that Pump begins.
    if (&queue != guiQueue_ || pumpQueued_.exchange(true)) {
        return;
    }
    // The queued call may run after the backend is gone, so it holds only a weak reference.
    std::weak_ptr<WxBackend> self = weak_from_this();
    if (wxTheApp != nullptr) {
        wxTheApp->CallAfter([self] {
            if (auto backend = self.lock()) {
                backend->Pump();
            }
        });
    }
}

void WxBackend::Pump() {
    if (current.load() != this) {
        return;
    }
    // Cleared before dispatching, so a message posted by a handler during this Pump queues another
    // one instead of being missed.
    pumpQueued_ = false;
    if (guiQueue_ != nullptr) {
        guiQueue_->PumpPending();
    }
    SyncAll();
}

void WxBackend::UserFocused(const HWND& model) {
    // Recorded before the model is told, so the next SyncAll sees no change of focus to bring back
    // to the widgets.
    focusShown_ = model;
    SetFocus(model);
}

ModelDialog* WxBackend::PeerOf(const HWND& model) const {
    for (ModelDialog* peer : peers_) {
        if (peer->Model() == model) {
            return peer;
        }
    }
    return nullptr;
}

wxWindow* WxBackend::WidgetOf(const HWND& model) const {
    for (ModelDialog* peer : peers_) {
        if (wxWindow* widget = peer->WidgetOf(model)) {
            return widget;
        }
    }
    return model == desktopModel_ ? desktop_ : nullptr;
}

// Picks the window a new dialog opens over: the dialog that shows the model window, then the one
// that shows its owner, then the innermost modal dialog, and last the desktop window or the
// application's top window. An empty handle thus means whatever is in front.
wxWindow* WxBackend::OwnerOf(const HWND& model) const {
    HWND top = GetTopLevelWindow(model);
    if (ModelDialog* peer = PeerOf(top)) {
        return peer;
    }
    if (auto window = top.Lock()) {
        if (auto* dialog = dynamic_cast<DialogWindow*>(window.get())) {
            if (ModelDialog* owner = PeerOf(GetTopLevelWindow(dialog->Owner()))) {
                return owner;
            }
        }
    }
    for (auto it = peers_.rbegin(); it != peers_.rend(); ++it) {
        if ((*it)->IsModal()) {
            return *it;  // the dialog in front
        }
    }
    return desktop_ != nullptr ? desktop_ : wxTheApp->GetTopWindow();
}

ModelDialog* WxBackend::Show(Window& model) {
    wxWindow* owner = nullptr;
    if (auto* dialog = dynamic_cast<DialogWindow*>(&model)) {
        owner = OwnerOf(dialog->Owner());
    } else if (model.State().style & WS_CAPTION) {
        owner = OwnerOf(HWND());
    }
    // Making the widgets moves the focus, which may ask for a SyncAll: it
    // waits until the peer is listed, or it would make a second one for
    // the same window (shown over the modal one, which keeps the input).
    ++syncDepth_;
    auto* peer = new ModelDialog(owner, model);
    --syncDepth_;
    peers_.push_back(peer);
    return peer;
}

void WxBackend::Forget(ModelDialog* peer) {
    if (peer->IsModal()) {
        // RunModal destroys it once its loop has ended; until then SyncAll
        // looks at it.
        EndModalRun(peer);
        return;
    }
    peers_.erase(std::remove(peers_.begin(), peers_.end(), peer), peers_.end());
    peer->Hide();
    peer->Destroy();
}

// With A running and B opened from it, the stack is A, B: a request to end A does nothing until B
// has been popped. A null on top, for one of wx's own dialogs, holds A back in the same way.
void WxBackend::EndModalRun(ModelDialog* peer) {
    // GTK ends the innermost loop whichever dialog asks: a run with another
    // modal loop inside it ends once that one has (the next SyncAll).
    if (peer->IsModal() && !modalRuns_.empty() && modalRuns_.back() == peer) {
        peer->EndModal(wxID_OK);
    }
}

void WxBackend::SyncHelpPopup(Window& popup) {
    if (tip_ != nullptr && tipModel_ == popup.Handle()) {
        return;
    }
    if (tipModel_ == popup.Handle()) {
        // The user closed the wx popup: the model's is hidden too.
        tipModel_ = HWND();
        ShowWindow(popup.Handle(), SW_HIDE);
        return;
    }
    if (tip_ != nullptr) {
        tip_->Close();
    }
    tipModel_ = popup.Handle();
    const RECT& rect = popup.State().rect;
    const POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    tip_ = new wx::HelpTip(OwnerOf(HWND()), wxString::FromUTF8(popup.Text().c_str()),
                           ToDesktop(centre), &tip_);
}

wxPoint WxBackend::ToDesktop(POINT model) const {
    for (auto it = peers_.rbegin(); it != peers_.rend(); ++it) {
        RECT rect;
        if ((*it)->IsShown() && GetWindowRect((*it)->Model(), rect) && rect.Contains(model)) {
            return (*it)->ToDesktop(model);
        }
    }
    return wxPoint(model.x, model.y);
}

void WxBackend::SyncAll() {
    // Creating, closing or focusing a window below can lead back here; the inner call returns at
    // once and the outer one finishes the work.
    if (syncDepth_ > 0 || current != this) {
        return;
    }
    ++syncDepth_;
    // The list is copied under the lock and used without it. Showing a window can create or
    // destroy others, which locks mutex_ again, and std::mutex cannot be locked twice by one
    // thread. The shared pointers keep the windows alive meanwhile.
    std::vector<std::shared_ptr<Window>> windows;
    {
        std::lock_guard guard(mutex_);
        topLevels_.erase(std::remove_if(topLevels_.begin(), topLevels_.end(),
                                        [](const HWND& h) { return !h.IsWindow(); }),
                         topLevels_.end());
        for (const HWND& handle : topLevels_) {
            if (auto window = handle.Lock()) {
                windows.push_back(std::move(window));
            }
        }
    }
    for (const auto& window : windows) {
        if (window->OwnerThread() != std::this_thread::get_id() || !Shows(*window)) {
            continue;
        }
        const bool visible = window->Visible();
        if (window->ClassName() == HelpPopup::kClassName) {
            if (visible) {
                SyncHelpPopup(*window);
            }
            continue;
        }
        ModelDialog* peer = PeerOf(window->Handle());
        if (visible && peer == nullptr) {
            Show(*window)->Show();
        } else if (!visible && peer != nullptr && !peer->IsModal()) {
            Forget(peer);
        }
    }
    // The model's hourglass over a wait that outlasts one event (a walk on a worker).
    if (IsWaitCursorShown() != busy_) {
        // Begin and end calls of the busy cursor must pair up, so they are made only when the
        // state changes.
        busy_ = !busy_;
        if (busy_) {
            wxBeginBusyCursor();
        } else {
            wxEndBusyCursor();
        }
    }
    if (tip_ != nullptr && !tipModel_.IsWindow()) {
        tip_->Close();
        tipModel_ = HWND();
    }
    // Forget removes entries from peers_, so the loop goes over a copy.
    const std::vector<ModelDialog*> peers = peers_;
    for (ModelDialog* peer : peers) {
        if (peer->IsModal() && (peer->Ended() || !peer->Model().IsWindow())) {
            EndModalRun(peer);
        } else if (!peer->Model().IsWindow()) {
            Forget(peer);
        } else {
            peer->Sync();
        }
    }
    // The model moved the focus (a failed validation names the control):
    // the widget takes it, once it exists.
    const HWND focus = GetFocus();
    // focusShown_ moves on only when a visible widget was found. Until then the difference remains
    // and the next SyncAll tries again.
    if (!(focus == focusShown_)) {
        wxWindow* widget = WidgetOf(focus);
        if (widget != nullptr && widget->IsShownOnScreen()) {
            focusShown_ = focus;
            // A widget that already has the focus is left alone, so no needless focus events are
            // raised.
            if (wxWindow::FindFocus() != widget) {
                widget->SetFocus();
            }
        }
    }
    --syncDepth_;
}

std::size_t WxBackend::PendingMessageBoxes() const {
    std::lock_guard guard(boxMutex_);
    return pendingBoxes_.size();
}

bool WxBackend::AskFromWorker(ModalRequest& request) {
    auto box = std::make_shared<PendingBox>(request);
    box->request.window = HWND();  // another thread's window: the box goes over the front one
    {
        std::lock_guard guard(boxMutex_);
        if (current != this || wxTheApp == nullptr) {
            return false;
        }
        pendingBoxes_.push_back(box);
        std::weak_ptr<WxBackend> self = weak_from_this();
        wxTheApp->CallAfter([self, box] {
            if (auto backend = self.lock()) {
                backend->ShowPendingBox(box);
            }
        });
    }
    std::unique_lock lock(box->mutex);
    using State = PendingBox::State;
    while (
        !box->changed.wait_for(lock, kPickUpTime, [&] { return box->state != State::Waiting; })) {
        if (modalWaits_ == 0) {
            box->state = State::Abandoned;
            return false;
        }
    }
    box->changed.wait(lock, [&] { return box->state != State::Shown; });
    if (box->state != State::Answered) {
        return false;
    }
    request.answer = box->request.answer;
    return true;
}

void WxBackend::ShowPendingBox(const std::shared_ptr<PendingBox>& box) {
    using State = PendingBox::State;
    {
        std::lock_guard guard(boxMutex_);
        pendingBoxes_.erase(std::remove(pendingBoxes_.begin(), pendingBoxes_.end(), box),
                            pendingBoxes_.end());
    }
    {
        std::lock_guard guard(box->mutex);
        // Testing for Waiting and setting Shown under one lock settles the race with the asker's
        // timeout: either the box is shown or the asker gives up, never both.
        if (box->state != State::Waiting) {
            return;  // given up by its thread, or by Uninstall
        }
        if (current != this) {
            box->state = State::Abandoned;  // asked while the backend went
            box->changed.notify_all();
            return;
        }
        box->state = State::Shown;
        box->changed.notify_all();
    }
    // Marks a wx loop as innermost, so SyncAll does not try to end a dialog beneath it. The box's
    // mutex is not held while it is open, which lets Uninstall abandon it.
    modalRuns_.push_back(nullptr);
    const int answer = ShowMessageBox(OwnerOf(HWND()), box->request, &openBox_);
    modalRuns_.pop_back();
    std::lock_guard guard(box->mutex);
    // If the box was abandoned while it was open, its asker has already been released and the
    // answer is dropped.
    if (box->state == State::Shown) {
        box->request.answer = answer;
        box->state = State::Answered;
    }
    box->changed.notify_all();
}

std::optional<bool> WxBackend::WaitModally(const WaitStep& ended, std::chrono::milliseconds limit) {
    if (current != this || !wxIsMainThread() || wxTheApp == nullptr) {
        return std::nullopt;
    }
    if (ended(std::chrono::milliseconds(0))) {
        return true;
    }
    ++modalWaits_;
    modalRuns_.push_back(nullptr);  // no model dialog's run ends inside it
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool over = false;
    {
        // The windows below cannot be clicked meanwhile (a second check);
        // the boxes shown meanwhile are new windows and can.
        wxWindowDisabler below;
        wxGUIEventLoop loop;
        wxTimer tick;
        tick.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            // Only this loop ends: GTK would end whichever loop runs innermost
            // (a box shown meanwhile).
            if (wxEventLoopBase::GetActive() != &loop) {
                return;
            }
            over = ended(std::chrono::milliseconds(0));
            if (over || std::chrono::steady_clock::now() >= deadline) {
                loop.ScheduleExit();
            }
        });
        tick.Start(10);
        loop.Run();
        tick.Stop();
    }
    modalRuns_.pop_back();
    --modalWaits_;
    SyncAll();
    return over;
}

// Blocks until the request is done. True means it was handled and, for the kinds wx runs itself,
// that request.answer is set; false leaves the caller with the default. Off the GUI thread, only
// message boxes are taken.
bool WxBackend::RunModal(ModalRequest& request) {
    if (current != this) {
        return false;
    }
    if (!wxIsMainThread()) {
        return request.kind == ModalKind::MessageBox && AskFromWorker(request);
    }
    switch (request.kind) {
        case ModalKind::Dialog:
        case ModalKind::PropertySheet: {
            auto window = request.window.Lock();
            if (!window) {
                return false;
            }
            // SyncAll may have shown the window without a modal run already; that dialog is then
            // reused.
            ModelDialog* peer = PeerOf(request.window);
            if (peer == nullptr) {
                peer = Show(*window);
            }
            Dialog* dialog = request.dialog;
            PropertySheet* sheet = request.sheet;
            const HWND handle = request.window;
            peer->SetEnded([dialog, sheet, handle] {
                // The window is tested first, so the two pointers are not followed once it is
                // gone.
                return !handle.IsWindow() || (dialog != nullptr && dialog->ModalEnded()) ||
                       (sheet != nullptr && sheet->ModalEnded());
            });
            // No strong reference is held across the loop, in which the window may be destroyed.
            window.reset();
            // The model may have ended the dialog before it was ever shown; entering the loop
            // would then only flash it.
            if (!peer->Ended()) {
                modalRuns_.push_back(peer);
                peer->ShowModal();
                modalRuns_.pop_back();
            }
            if (std::find(peers_.begin(), peers_.end(), peer) != peers_.end()) {
                // Forget leaves a modal peer in the list, so it is taken out here before it is
                // destroyed.
                peers_.erase(std::remove(peers_.begin(), peers_.end(), peer), peers_.end());
            }
            peer->Detach();
            peer->Destroy();
            return true;
        }
        case ModalKind::MessageBox:
        case ModalKind::PopupMenu:
        case ModalKind::FontDialog:
        case ModalKind::FileDialog:
            // wx's own modal loop: no model dialog below it can end meanwhile.
            modalRuns_.push_back(nullptr);
            request.answer = RunDesktopModal(request);
            modalRuns_.pop_back();
            return true;
    }
    return false;
}

// The caller has already pushed the null entry onto modalRuns_. Kinds not handled here give 0.
int WxBackend::RunDesktopModal(ModalRequest& request) {
    switch (request.kind) {
        case ModalKind::MessageBox:
            return ShowMessageBox(OwnerOf(request.window), request, &openBox_);
        case ModalKind::PopupMenu:
            return RunMenu(request);
        case ModalKind::FontDialog:
            return ShowFontDialog(OwnerOf(request.window), request, &openBox_);
        case ModalKind::FileDialog:
            return ShowFileDialog(OwnerOf(request.window), request, &openBox_);
        default:
            return 0;
    }
}

int WxBackend::RunMenu(ModalRequest& request) {
    wxWindow* owner = OwnerOf(request.window);
    if (owner == nullptr || request.menu == nullptr) {
        return 0;
    }
    std::unique_ptr<wxMenu> menu = ToWxMenu(*request.menu);
    openMenu_ = menu.get();
    // A menu over a model dialog (What's This?) opens where the model asked,
    // scaled as the dialog is; others at the desktop's own point.
    const POINT asked{request.x, request.y};
    ModelDialog* over = PeerOf(GetTopLevelWindow(request.window));
    const wxPoint at =
        owner->ScreenToClient(over != nullptr ? over->ToDesktop(asked) : wxPoint(asked.x, asked.y));
    const int chosen = owner->GetPopupMenuSelectionFromUser(*menu, at);
    openMenu_ = nullptr;
    return chosen == wxID_NONE ? 0 : chosen;
}

bool WxBackend::SetClipboard(const std::string& text) {
    if (!wxIsMainThread() || wxTheClipboard == nullptr || !wxTheClipboard->Open()) {
        return false;
    }
    const bool set =
        wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text.c_str())));
    // Flush asks for the text to stay available after the program has ended.
    wxTheClipboard->Flush();
    wxTheClipboard->Close();
    return set;
}

bool WxBackend::GetClipboard(std::string& text) {
    if (!wxIsMainThread() || wxTheClipboard == nullptr || !wxTheClipboard->Open()) {
        return false;
    }
    wxTextDataObject data;
    const bool got = wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data);
    wxTheClipboard->Close();
    // On failure the caller's string is left as it was; an empty text on the clipboard still
    // counts as success.
    if (got) {
        text = std::string(data.GetText().utf8_str());
    }
    return got;
}

}  // namespace qm::platform::wx
