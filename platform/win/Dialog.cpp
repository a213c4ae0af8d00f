#include "platform/win/Dialog.h"

#include "platform/thread/Thread.h"
#include "platform/win/Button.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Edit.h"
#include "platform/win/Geometry.h"
#include "platform/win/ListBox.h"
#include "platform/win/ListView.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ModalHook.h"
#include "platform/win/ProgressBar.h"
#include "platform/win/ResourceModule.h"
#include "platform/win/Static.h"
#include "platform/win/Styles.h"
#include "platform/win/TreeView.h"
#include "platform/win/UpDown.h"

namespace qm::platform {

// Position and size are scaled apart with truncating division, so a control keeps its size
// wherever it stands. For x 7, y 9, cx 40, cy 8: left is 42 / 4 = 10, top 117 / 8 = 14, right 10 +
// 60 = 70 and bottom 14 + 13 = 27.
RECT MapDialogRect(int x, int y, int cx, int cy) {
    int left = x * kDialogBaseX / 4;
    int top = y * kDialogBaseY / 8;
    return RECT{left, top, left + cx * kDialogBaseX / 4, top + cy * kDialogBaseY / 8};
}

// Returns null for a kind not listed here, and CreateFromTemplate then skips the item.
std::shared_ptr<Window> CreateTemplateControl(const DialogItemTemplate& item) {
    const std::string& kind = item.kind;
    std::shared_ptr<Window> control;
    if (kind == "button" || kind == "checkbox" || kind == "radio" || kind == "groupbox") {
        control = std::make_shared<Button>(item.id, item.text, item.style);
    } else if (kind == "static" || kind == "picture") {
        control = std::make_shared<Static>(item.id, item.text, item.style, item.bitmap);
    } else if (kind == "edit") {
        control = std::make_shared<Edit>(item.id, item.text, item.style);
    } else if (kind == "combobox") {
        control = std::make_shared<ComboBox>(item.id, item.text, item.style);
    } else if (kind == "listbox") {
        control = std::make_shared<ListBox>(item.id, item.style);
    } else if (kind == "listview") {
        control = std::make_shared<ListView>(item.id, item.style);
    } else if (kind == "treeview") {
        control = std::make_shared<TreeView>(item.id, item.style);
    } else if (kind == "updown") {
        control = std::make_shared<UpDown>(item.id, item.style);
    } else if (kind == "progress") {
        control = std::make_shared<ProgressBar>(item.id);
        control->State().style = item.style;
    }
    if (control) {
        control->State().exStyle = item.exStyle;
        control->State().rect = MapDialogRect(item.x, item.y, item.cx, item.cy);
    }
    return control;
}

DialogWindow::DialogWindow(Dialog* owner, std::string caption, HWND ownerWindow)
    : Window(kClassName, 0, std::move(caption)), owner_(owner), ownerWindow_(ownerWindow) {}

LRESULT DialogWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (owner_ == nullptr) {
        return 0;
    }
    LRESULT result = owner_->WindowProc(message, wParam, lParam);
    // The handler may have let go of this window while it ran, so owner_ is tested again.
    if (message == WM_DESTROY && owner_ != nullptr) {
        owner_->WindowGone();
    }
    return result;
}

Dialog::Dialog(int templateId, HWND parent) : templateId_(templateId), parent_(parent) {}

Dialog::~Dialog() {
    if (window_) {
        window_->owner_ = nullptr;  // a derived part is gone: no more messages to it
        auto window = window_;
        window_.reset();
        window->Destroy();
    }
}

HWND Dialog::Handle() const {
    return window_ ? window_->Handle() : HWND();
}

HWND Dialog::GetDlgItem(int id) const {
    return window_ ? window_->FindChild(id) : HWND();
}

// Takes the first default push button in template order, from the template's styles and not the
// live controls'; IDOK stands in when there is none.
int Dialog::DefaultButton() const {
    for (const auto& item : template_.items) {
        if (item.className == std::string(Button::kClassName) &&
            (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            return item.id;
        }
    }
    return IDOK;
}

bool Dialog::CreateFromTemplate(HWND parent, bool child) {
    if (window_) {
        return true;
    }
    auto module = GetResourceModule();
    if (!module) {
        loadError_ = "no resource module";
        return false;
    }
    StatusOr<DialogTemplate> loaded = module->LoadDialog(templateId_);
    if (!loaded) {
        loadError_ = loaded.status().Message();
        return false;
    }
    template_ = std::move(loaded).value();
    auto window =
        Window::Create<DialogWindow>(child ? parent : HWND(), this, template_.caption, parent);
    window->State().style = child ? ((template_.style & ~WS_POPUP) | WS_CHILD) : template_.style;
    window->State().exStyle = template_.exStyle;
    const RECT client = MapDialogRect(template_.x, template_.y, template_.cx, template_.cy);
    const RECT inset = child ? RECT{} : NonClientInsets(window->State().style);
    RECT rect{client.left, client.top, client.right + inset.left + inset.right,
              client.bottom + inset.top + inset.bottom};
    if (!child && (template_.style & DS_CENTER) != 0) {
        RECT area = GetScreens().empty() ? RECT{} : GetScreens().front();
        GetWindowRect(parent, area);
        int x = area.left + (area.Width() - rect.Width()) / 2;
        int y = area.top + (area.Height() - rect.Height()) / 2;
        rect = RECT{x, y, x + rect.Width(), y + rect.Height()};
    }
    window->State().rect = rect;
    window_ = window;
    ended_ = false;
    result_ = -1;
    // The template's font at 96 dots per inch, for the dialog and every control.
    LOGFONT logFont;
    logFont.lfHeight = -((template_.fontSize * 96 + 36) / 72);
    logFont.lfWeight = 400;
    template_.fontFace.copy(logFont.lfFaceName, LF_FACESIZE - 1);
    const HFONT font = CreateFontIndirect(logFont);
    window->State().font = font;
    for (const auto& item : template_.items) {
        if (auto control = CreateTemplateControl(item)) {
            control->State().font = font;
            window->AddChild(control);
        }
    }
    for (const auto& item : template_.items) {
        if (item.buddy != 0) {
            if (auto* spin = Item<UpDown>(item.id)) {
                spin->SetBuddy(GetDlgItem(item.buddy));
            }
        }
    }
    if (SendMessage(window->Handle(), WM_INITDIALOG, 0, 0) != 0 && window_) {
        // As the dialog manager does: the first control a user can tab to gets the focus.
        for (const auto& control : window->Children()) {
            const DWORD style = control->State().style;
            if ((style & (WS_TABSTOP | WS_VISIBLE | WS_DISABLED)) == (WS_TABSTOP | WS_VISIBLE)) {
                SetFocus(control->Handle());
                break;
            }
        }
    }
    return static_cast<bool>(window_);
}

bool Dialog::Create(HWND parent) {
    if (!CreateFromTemplate(parent, false)) {
        return false;
    }
    ShowWindow(Handle(), SW_SHOW);
    return true;
}

int Dialog::DoModal() {
    if (!CreateFromTemplate(parent_, false)) {
        return -1;
    }
    const HWND self = Handle();
    ShowWindow(self, SW_SHOW);
    // Remembers a parent that was already disabled, say by another modal dialog, so that closing
    // this one does not enable it.
    const bool ownerWasDisabled = parent_ && EnableWindow(parent_, false);
    // OnInitDialog may have called EndDialog already; then neither the hook nor the queue runs.
    if (!ended_) {
        ModalRequest request;
        request.kind = ModalKind::Dialog;
        request.window = self;
        request.dialog = this;
        request.answer = IDCANCEL;
        RunModalHook(request);
        if (!ended_ && request.keepRunning) {
            MessageQueue::ForCurrentThread()->PumpUntil([this] { return ended_ || !window_; },
                                                        kInfinite);
        }
        // Still open, so cancel as a click on the button would, giving OnCommand and OnCancel
        // their turn. If an override does not end the dialog, or the window is gone, IDCANCEL is
        // recorded directly.
        if (!ended_ && window_) {
            SendMessage(self, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
        if (!ended_) {
            EndDialog(IDCANCEL);
        }
    }
    if (parent_ && !ownerWasDisabled) {
        EnableWindow(parent_, true);
    }
    // Copied first, as an OnDestroy override could still call EndDialog.
    const int result = result_;
    DestroyWindow();
    return result;
}

void Dialog::EndDialog(int result) {
    ended_ = true;
    result_ = result;
}

bool Dialog::DestroyWindow() {
    if (!window_) {
        return false;
    }
    // Keeps the window object alive while WindowGone, called from inside its WindowProc, empties
    // window_.
    auto window = window_;
    window->Destroy();  // WM_DESTROY reaches us; WindowGone lets go of the window
    window_.reset();
    return true;
}

void Dialog::WindowGone() {
    if (window_) {
        window_->owner_ = nullptr;
        window_.reset();
    }
}

// OnInitDialog passes false to fill the new controls from the members; OnOK passes true to take
// the controls' values into the members, and a refused value keeps the dialog open.
bool Dialog::UpdateData(bool saveAndValidate) {
    DataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    return !dx.Failed();
}

bool Dialog::UpdateDataQuietly() {
    DataExchange dx(*this, true, true);
    DoDataExchange(dx);
    if (dx.Failed()) {
        dx.RollBack();
    }
    return !dx.Failed();
}

LRESULT Dialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return OnInitDialog();
        case WM_COMMAND: {
            const int id = static_cast<int>(LOWORD(wParam));
            const unsigned code = HIWORD(wParam);
            // An override that returns true suppresses the OK and Cancel defaults below. The id is
            // the unsigned low word, so -1 would arrive as 65535.
            if (OnCommand(id, code)) {
                return 0;
            }
            if (code == BN_CLICKED && id == IDOK) {
                OnOK();
            } else if (code == BN_CLICKED && id == IDCANCEL) {
                OnCancel();
            }
            return 0;
        }
        case WM_NOTIFY: {
            LRESULT result = 0;
            OnNotify(static_cast<int>(wParam), *reinterpret_cast<NMHDR*>(lParam), result);
            return result;
        }
        // Closing goes through OnCancel, which by default only records the result; a modeless
        // dialog stays on screen unless an override destroys it.
        case WM_CLOSE:
            OnCancel();
            return 0;
        case WM_SIZE:
            OnSize(static_cast<UINT>(wParam), static_cast<int>(LOWORD(static_cast<WPARAM>(lParam))),
                   static_cast<int>(HIWORD(static_cast<WPARAM>(lParam))));
            return 0;
        case WM_GETMINMAXINFO:
            OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
            return 0;
        case WM_DESTROY:
            OnDestroy();
            return 0;
        default:
            return 0;
    }
}

bool Dialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void Dialog::OnOK() {
    if (UpdateData(true)) {
        EndDialog(IDOK);
    }
}

void Dialog::OnCancel() {
    EndDialog(IDCANCEL);
}

bool Dialog::OnCommand(int, unsigned) {
    return false;
}

bool Dialog::OnNotify(int, NMHDR&, LRESULT&) {
    return false;
}

void Dialog::OnSize(UINT, int, int) {}

void Dialog::OnGetMinMaxInfo(MINMAXINFO&) {}

void Dialog::OnDestroy() {}

void Dialog::DoDataExchange(DataExchange&) {}

}  // namespace qm::platform
