#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/win/Font.h"
#include "platform/win/Window.h"

namespace qm::platform {

class Dialog;
class PropertySheet;
class Menu;
struct OPENFILENAME;

enum class ModalKind { Dialog, PropertySheet, MessageBox, PopupMenu, FontDialog, FileDialog };

const char* ModalKindName(ModalKind kind);

// What has just become modal, handed to the modal hook. The hook runs on
// the thread of the modal loop and may drive the window as a user would
// (Dialog.h, UserInput.h), pump the queue (Pump) and set `answer`; what it
// leaves in `answer` is the result: the button of a message box (preset to
// the default), the command of a menu (0: none), IDOK or IDCANCEL of the
// common dialogs. A dialog or sheet still open when the hook returns runs
// on while `keepRunning` is set, else it is cancelled.
struct ModalRequest {
    ModalKind kind = ModalKind::Dialog;
    HWND window;  // the dialog or sheet; the owner of the others
    Dialog* dialog = nullptr;
    PropertySheet* sheet = nullptr;
    std::string text;     // message box text
    std::string caption;  // message box caption
    UINT type = 0;        // message box style (MB_*)
    const Menu* menu = nullptr;
    int x = 0, y = 0;              // where the menu opens, screen coordinates
    LOGFONT* font = nullptr;       // the font dialog's font, in and out
    COLORREF* colour = nullptr;    // the font dialog's colour, in and out
    OPENFILENAME* file = nullptr;  // the file dialog's request, in and out
    int answer = 0;
    bool keepRunning = false;

    // Dispatches messages of this thread until `done` holds; false when
    // `ms` milliseconds passed first.
    bool Pump(const std::function<bool()>& done, std::uint32_t ms);
};

using ModalHook = std::function<void(ModalRequest&)>;

// The one hook of the process; returns the one it replaces. Without a hook
// a front end's window backend shows the request (WindowBackend.h); with
// neither it gets its default and is written to the modal log.
ModalHook SetModalHook(ModalHook hook);

// Installs a hook for a scope (a test) and puts the old one back.
class ScopedModalHook {
public:
    explicit ScopedModalHook(ModalHook hook) : previous_(SetModalHook(std::move(hook))) {}
    ~ScopedModalHook() { SetModalHook(std::move(previous_)); }
    ScopedModalHook(const ScopedModalHook&) = delete;
    ScopedModalHook& operator=(const ScopedModalHook&) = delete;

private:
    ModalHook previous_;
};

// Where unanswered modal requests are written; standard error by default.
using ModalLog = std::function<void(const std::string& line)>;
ModalLog SetModalLog(ModalLog log);

// Hands `request` to the hook; false when there is none (then it is logged
// and keeps its default answer).
bool RunModalHook(ModalRequest& request);

}  // namespace qm::platform
