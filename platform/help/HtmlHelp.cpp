#include "platform/help/HtmlHelp.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "platform/help/HelpFile.h"
#include "platform/help/TopicOpener.h"
#include "platform/win/Geometry.h"
#include "platform/win/Styles.h"

namespace qm::platform {

namespace {

constexpr const char* kNoTopic = "No help topic is associated with this item.";
constexpr const char* kPopupFont = "MS Sans Serif,8,,";

// The one popup shown (help has one at a time). Not thread-local: a
// thread-local object with a destructor keeps the module that holds this
// code loaded for the thread's life. The add-in closes it as it goes.
std::mutex popupMutex;
std::shared_ptr<HelpPopup> popup;

HWND ShowPopup(const std::string& text, const std::string& font, POINT centre) {
    CloseHelpPopup();
    auto made = Window::Create<HelpPopup>(HWND(), text, font, centre);
    made->State().style = WS_POPUP | WS_BORDER | WS_VISIBLE;
    // A line of about 6 pixels a character and 13 a line, centred on the point.
    int width = std::min<int>(static_cast<int>(text.size()) * 6 + 16, 400);
    int height = (static_cast<int>(text.size()) * 6 / 400 + 1) * 13 + 16;
    made->State().rect = RECT{centre.x - width / 2, centre.y - height / 2, centre.x + width / 2,
                              centre.y + height / 2};
    std::lock_guard hold(popupMutex);
    popup = made;
    return made->Handle();
}

POINT CentreOf(HWND window) {
    RECT rect;
    if (!GetWindowRect(window, rect)) {
        return POINT{};
    }
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

std::string PopupFile(const HelpPath& path) {
    return path.file + "/" + (path.inner.empty() ? std::string("quillhlp.txt") : path.inner);
}

}  // namespace

HelpPopup::HelpPopup(std::string text, std::string font, POINT centre)
    : Window(kClassName, 0, std::move(text)), font_(std::move(font)), centre_(centre) {}

HWND CurrentHelpPopup() {
    std::lock_guard hold(popupMutex);
    return popup ? popup->Handle() : HWND();
}

void CloseHelpPopup() {
    std::shared_ptr<HelpPopup> old;
    {
        std::lock_guard hold(popupMutex);
        old = std::move(popup);
    }
    if (old) {
        old->Destroy();
    }
}

HWND HtmlHelpA(HWND caller, const char* file, UINT command, std::uintptr_t data) {
    const HelpPath path = SplitHelpPath(file ? file : "");
    switch (command) {
        case HH_DISPLAY_TEXT_POPUP: {
            const auto* request = reinterpret_cast<const HH_POPUP*>(data);
            if (request == nullptr) {
                return HWND();
            }
            std::string text = request->pszText ? request->pszText : "";
            // A string id with a help file takes precedence over `pszText`; an id that is not
            // found shows the no-topic text.
            if (request->idString != 0 && !path.file.empty()) {
                text = FindPopupText(PopupFile(path), request->idString).value_or(kNoTopic);
            }
            return ShowPopup(text, request->pszFont ? request->pszFont : kPopupFont, request->pt);
        }
        case HH_TP_HELP_WM_HELP: {
            // The list holds pairs (control, help) ended by 0; the caller is the control.
            const auto* ids = reinterpret_cast<const DWORD*>(data);
            auto control = caller.Lock();
            if (ids == nullptr || !control || !std::filesystem::exists(path.file)) {
                return HWND();
            }
            DWORD help = 0;
            for (; ids[0] != 0; ids += 2) {
                // Only the low 16 bits of the control's id are compared, so an id of -1 matches a
                // list entry of 65535.
                if (ids[0] == static_cast<DWORD>(control->Id() & 0xFFFF)) {
                    help = ids[1];
                    break;
                }
            }
            // A control not in the list leaves `help` at 0, which is looked up like any other id.
            std::string text = FindPopupText(PopupFile(path), help).value_or(kNoTopic);
            return ShowPopup(text, kPopupFont, CentreOf(caller));
        }
        case HH_HELP_CONTEXT: {
            // Here `data` is the help identifier itself, not a pointer as in the two commands
            // above.
            auto page = FindTopicPage(path.file, static_cast<std::uint32_t>(data));
            if (!page || !std::filesystem::exists(*page) || !OpenTopic(*page, path.window)) {
                return HWND();
            }
            // The page opens outside this model, so the caller's own handle signals success;
            // without a caller it is the current popup, if any.
            return caller ? caller : CurrentHelpPopup();
        }
        default:
            return HWND();
    }
}

}  // namespace qm::platform
