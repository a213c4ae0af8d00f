/*
 * Runs a tabbed modal dialog: DoModal builds a frame window with its buttons, shows the first
 * page, hands control to the modal hook and tears the window down at the end. Pages get their
 * windows lazily in SetActivePage, so a page's non-null Handle() marks it as created, and OK and
 * Cancel reach created pages only. Button commands arrive through SheetWindow, which forwards them
 * to the sheet's WindowProc. Closing only records `ended_` and `result_`; the window lives on
 * until DoModal has left its modal phase.
 */
#include "platform/win/PropertySheet.h"

#include <algorithm>

#include "platform/thread/Thread.h"
#include "platform/win/Button.h"
#include "platform/win/Geometry.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ModalHook.h"
#include "platform/win/ResourceModule.h"
#include "platform/win/Styles.h"

namespace qm::platform {

PropertyPage::PropertyPage(int templateId) : Dialog(templateId) {}

std::string PropertyPage::Caption() const {
    if (!caption_.empty()) {
        return caption_;
    }
    if (!Template().caption.empty()) {
        return Template().caption;
    }
    // A tab shows its page's caption before the page was first shown.
    auto module = GetResourceModule();
    if (!module) {
        return {};
    }
    // Loaded just for the caption and not kept, so each call before the page is created loads
    // again; a failed load gives an empty caption.
    StatusOr<DialogTemplate> unloaded = module->LoadDialog(TemplateId());
    return unloaded ? unloaded->caption : std::string();
}

bool PropertyPage::OnSetActive() {
    return true;
}

bool PropertyPage::OnKillActive() {
    return UpdateData(true);
}

void PropertyPage::OnOK() {}

void PropertyPage::OnCancel() {}

bool PropertyPage::CreatePage(HWND sheet) {
    return CreateFromTemplate(sheet, true);
}

class PropertySheet::SheetWindow : public Window {
public:
    explicit SheetWindow(PropertySheet* owner, std::string caption)
        : Window("#32770", 0, std::move(caption)), owner_(owner) {}
    // Once the sheet has cleared `owner_`, messages get 0 instead of reaching a sheet that may be
    // gone.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        return owner_ ? owner_->WindowProc(message, wParam, lParam) : 0;
    }
    PropertySheet* owner_;
};

namespace {
// The sheet's frame around its pages: a margin, the tab row, the buttons.
constexpr int kMargin = 7;
constexpr int kTabHeight = 20;
constexpr int kButtonRow = 30;
}  // namespace

PropertySheet::PropertySheet(std::string caption, HWND parent)
    : caption_(std::move(caption)), parent_(parent) {}

PropertySheet::~PropertySheet() {
    if (window_) {
        // Cleared before Destroy, so messages sent during it no longer call into a sheet that is
        // being destructed.
        window_->owner_ = nullptr;
        auto window = window_;
        window_.reset();
        window->Destroy();
    }
}

// Null and repeated pages are ignored. The sheet keeps the bare pointer, so a page must outlive
// DoModal.
void PropertySheet::AddPage(PropertyPage* page) {
    if (page != nullptr && std::find(pages_.begin(), pages_.end(), page) == pages_.end()) {
        pages_.push_back(page);
    }
}

// The range check also serves GetActivePage, which gets null while `active_` is -1.
PropertyPage* PropertySheet::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

PropertySheet* PropertySheet::FromHandle(HWND window) {
    auto sheet = window.Lock();
    auto* frame = dynamic_cast<SheetWindow*>(sheet.get());
    return frame ? frame->owner_ : nullptr;
}

HWND PropertySheet::Handle() const {
    return window_ ? window_->Handle() : HWND();
}

void PropertySheet::ShowHelpButton() {
    HWND help = window_ ? window_->FindChild(IDHELP) : HWND();
    bool on = HasHelpFlag() && GetActivePage() != nullptr && GetActivePage()->HasHelpFlag();
    ShowWindow(help, on ? SW_SHOW : SW_HIDE);
    EnableWindow(help, on);
}

bool PropertySheet::SetActivePage(int index) {
    PropertyPage* next = GetPage(index);
    if (next == nullptr || !window_) {
        return false;
    }
    if (index == active_) {
        return true;
    }
    // The order matters: the current page may refuse before anything is created, and it stays
    // visible and active until the next page has a window and has accepted. When the next page
    // fails, `active_` is unchanged, though the current page's OnKillActive has already run.
    PropertyPage* current = GetActivePage();
    if (current != nullptr && !current->OnKillActive()) {
        return false;
    }
    if (!next->Handle() && !next->CreatePage(Handle())) {
        return false;
    }
    MoveWindow(next->Handle(), kMargin, kMargin + kTabHeight,
               next->Template().cx * kDialogBaseX / 4, next->Template().cy * kDialogBaseY / 8);
    if (!next->OnSetActive()) {
        return false;
    }
    if (current != nullptr) {
        ShowWindow(current->Handle(), SW_HIDE);
    }
    ShowWindow(next->Handle(), SW_SHOW);
    active_ = index;
    // Must follow the change of `active_`, since the button depends on the flag of the page now
    // active.
    ShowHelpButton();
    return true;
}

void PropertySheet::OnInitDialog() {}

int PropertySheet::DoModal() {
    if (pages_.empty()) {
        return -1;
    }
    window_ = Window::Create<SheetWindow>(HWND(), this, caption_);
    window_->State().style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    ended_ = false;
    result_ = IDCANCEL;
    active_ = -1;
    const HWND self = Handle();
    struct SheetButton {
        int id;
        const char* text;
    };
    std::vector<SheetButton> buttons{{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    if ((flags_ & PSH_NOAPPLYNOW) == 0) {
        buttons.push_back({ID_APPLY_NOW, "&Apply"});
    }
    if (HasHelpFlag()) {
        buttons.push_back({IDHELP, "Help"});
    }
    for (const auto& button : buttons) {
        DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                      (button.id == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        window_->AddChild(std::make_shared<Button>(button.id, button.text, style));
    }
    OnInitDialog();
    // Closing here sets `ended_`, which skips the modal phase below but still runs the teardown.
    if (!SetActivePage(0)) {
        Close(-1);
    }
    int width = 0;
    int height = 0;
    // Pages without a window yet, other than the first, do not count towards the frame's size.
    for (PropertyPage* page : pages_) {
        if (page->Handle() || page == GetPage(0)) {
            width = std::max(width, page->Template().cx * kDialogBaseX / 4);
            height = std::max(height, page->Template().cy * kDialogBaseY / 8);
        }
    }
    RECT inset = NonClientInsets(window_ ? window_->State().style.load() : 0);
    int outerWidth = width + 2 * kMargin + inset.left + inset.right;
    int outerHeight = height + 2 * kMargin + kTabHeight + kButtonRow + inset.top + inset.bottom;
    if (window_) {
        MoveWindow(self, 0, 0, outerWidth, outerHeight);
        // Buttons are laid from right to left, each 75 wide with a gap of 6. For a width of 300, x
        // starts at 314, the last button goes to 233 and the one before it to 152.
        int x = width + 2 * kMargin;
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
            x -= 75 + 6;
            MoveWindow(window_->FindChild(it->id), x, height + kTabHeight + 2 * kMargin + 4, 75,
                       23);
        }
    }
    // Remembers whether the owner was disabled already, so that closing this sheet does not enable
    // a window that something else, such as an outer modal dialog, had disabled.
    const bool ownerWasDisabled = parent_ && EnableWindow(parent_, false);
    if (!ended_) {
        ModalRequest request;
        request.kind = ModalKind::PropertySheet;
        request.window = self;
        request.sheet = this;
        request.answer = IDCANCEL;
        RunModalHook(request);
        if (!ended_ && request.keepRunning) {
            MessageQueue::ForCurrentThread()->PumpUntil([this] { return ended_; }, kInfinite);
        }
        // Still open after the hook, or after the pump: cancelled through the normal command path,
        // so created pages get OnCancel just as for the button.
        if (!ended_) {
            SendMessage(self, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
    }
    if (parent_ && !ownerWasDisabled) {
        EnableWindow(parent_, true);
    }
    if (window_) {
        auto window = window_;
        window->Destroy();  // every created page gets WM_DESTROY and saves
        // Cleared only after Destroy, unlike in the destructor, because the sheet is still whole
        // and can handle messages sent meanwhile.
        window->owner_ = nullptr;
        window_.reset();
    }
    active_ = -1;
    return result_;
}

// Only marks the end; PumpUntil in DoModal sees `ended_` and stops, and DoModal then destroys the
// window.
void PropertySheet::Close(int result) {
    ended_ = true;
    result_ = result;
}

LRESULT PropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_CLOSE) {
        message = WM_COMMAND;
        wParam = MAKEWPARAM(IDCANCEL, BN_CLICKED);
    }
    if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) {
        return 0;
    }
    switch (static_cast<int>(LOWORD(wParam))) {
        case IDOK:
            // Only the active page is asked here; the other created pages passed OnKillActive when
            // they were left.
            if (GetActivePage() != nullptr && !GetActivePage()->OnKillActive()) {
                return 0;  // a refused value keeps the sheet open on its page
            }
            for (PropertyPage* page : pages_) {
                if (page->Handle()) {
                    page->OnOK();
                }
            }
            Close(IDOK);
            return 0;
        case IDCANCEL:
            for (PropertyPage* page : pages_) {
                if (page->Handle()) {
                    page->OnCancel();
                }
            }
            Close(IDCANCEL);
            return 0;
        case IDHELP:
            if (GetActivePage() != nullptr) {
                SendMessage(GetActivePage()->Handle(), WM_COMMAND,
                            MAKEWPARAM(static_cast<unsigned>(ID_HELP), 0), 0);
            }
            return 0;
        default:
            return 0;
    }
}

}  // namespace qm::platform
