#pragma once

#include <wx/menu.h>
#include <wx/window.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/win/Window.h"
#include "platform/win/WindowBackend.h"
#include "platform/wx/HelpTip.h"

class wxDialog;

namespace qm::platform::wx {

class ModelDialog;

// The window model shown as wxWidgets windows, on the thread that runs
// the wx event loop (the IDE's thread). Top-level model windows (dialogs,
// property sheets, the splash, help popups) appear while they are visible;
// modal requests become wx's modal dialogs, popup menus, message boxes and
// the font and file dialogs; the clipboard is the desktop's. Messages
// posted to the thread's model queue are dispatched from wx's loop.
class WxBackend : public WindowBackend, public std::enable_shared_from_this<WxBackend> {
public:
    // Makes the backend the process's; after wxWidgets is initialised, on
    // the thread that runs its loop.
    static std::shared_ptr<WxBackend> Install();
    // Puts the headless model back.
    void Uninstall();
    static WxBackend* Current();

    // The wx window that shows model window `model` (the IDE's main
    // window): dialogs it owns open over it.
    void SetDesktop(HWND model, wxWindow* window);
    // Brings every shown window up to the model and ends modal runs the
    // model has ended. Called after every user event and on idle.
    void SyncAll();

    // The user put the keyboard focus on the widget of model control `model`.
    void UserFocused(const HWND& model);

    // What a test looks at: the wx window of a model window or control,
    // and the popup menu open now.
    wxWindow* WidgetOf(const HWND& model) const;
    wxMenu* OpenMenu() const { return openMenu_; }
    // The message box, or the font or file dialog, open now.
    wxDialog* OpenMessageBox() const { return openBox_; }
    // The help popup shown now.
    wx::HelpTip* HelpTip() const { return tip_; }
    // Message boxes other threads asked for that the GUI thread has not
    // picked up yet.
    std::size_t PendingMessageBoxes() const;

    void WindowCreated(Window& window) override;
    void WindowDestroyed(Window& window) override;
    bool RunModal(ModalRequest& request) override;
    std::optional<bool> WaitModally(const WaitStep& ended,
                                    std::chrono::milliseconds limit) override;
    void MessagePosted(MessageQueue& queue) override;
    bool SetClipboard(const std::string& text) override;
    bool GetClipboard(std::string& text) override;

private:
    struct PendingBox;
    WxBackend() = default;
    // A message box of another thread: shown by the GUI thread while the
    // asking thread waits for the answer; false (its default) when the GUI
    // thread does not pick it up in time (it may be waiting for the asker).
    bool AskFromWorker(ModalRequest& request);
    void ShowPendingBox(const std::shared_ptr<PendingBox>& box);
    wxWindow* OwnerOf(const HWND& model) const;
    ModelDialog* PeerOf(const HWND& model) const;
    ModelDialog* Show(Window& model);
    void Forget(ModelDialog* peer);
    void SyncHelpPopup(Window& popup);
    // A point of the model's screen on the desktop's: inside a shown model
    // window, scaled as its controls are.
    wxPoint ToDesktop(POINT model) const;
    int RunMenu(ModalRequest& request);
    // A message box, menu, font or file dialog: wx's own modal run.
    int RunDesktopModal(ModalRequest& request);
    // Ends the modal run of `peer` when no other modal loop runs inside it.
    void EndModalRun(ModelDialog* peer);

public:
    // Dispatches the GUI thread's model messages, then SyncAll.
    void Pump();

private:
    std::mutex mutex_;  // the list of top-level windows: any thread makes windows
    std::vector<HWND> topLevels_;
    std::vector<ModelDialog*> peers_;  // alive until Forget
    // The modal loops running, innermost last (null: wx's own dialogs).
    std::vector<ModelDialog*> modalRuns_;
    HWND desktopModel_;
    wxWindow* desktop_ = nullptr;
    wxMenu* openMenu_ = nullptr;
    wxDialog* openBox_ = nullptr;
    HWND tipModel_;
    wx::HelpTip* tip_ = nullptr;
    MessageQueue* guiQueue_ = nullptr;
    std::shared_ptr<MessageQueue> guiQueueHold_;
    std::atomic<bool> pumpQueued_{false};
    mutable std::mutex boxMutex_;
    std::vector<std::shared_ptr<PendingBox>> pendingBoxes_;
    // Modal waits the GUI thread is in: its loop runs, so a box another
    // thread asks for meanwhile is shown, however long that takes.
    std::atomic<int> modalWaits_{0};
    HWND focusShown_;  // the model's focus the widgets were last brought to
    int syncDepth_ = 0;
    bool busy_ = false;
};

}  // namespace qm::platform::wx
