/*
 * Turns a message box into a modal request and accepts only an answer its buttons could give.
 */
#include "platform/win/MessageBox.h"

#include "platform/win/ModalHook.h"

namespace qm::platform {

namespace {
int DefaultAnswer(UINT buttons) {
    switch (buttons) {
        case MB_OKCANCEL:
            return IDCANCEL;
        case MB_YESNO:
            return IDNO;
        // Button sets not listed count as OK alone, here and in Offers.
        default:
            return IDOK;
    }
}

bool Offers(UINT buttons, int answer) {
    switch (buttons) {
        case MB_OKCANCEL:
            return answer == IDOK || answer == IDCANCEL;
        case MB_YESNO:
            return answer == IDYES || answer == IDNO;
        default:
            return answer == IDOK;
    }
}
}  // namespace

int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
    // The icon bits must go before the switches compare: MB_OKCANCEL with MB_ICONQUESTION is 0x21,
    // masked to 1.
    const UINT buttons = type & MB_TYPEMASK;
    ModalRequest request;
    request.kind = ModalKind::MessageBox;
    request.window = owner;
    request.text = text;
    request.caption = caption;
    request.type = type;
    // Set before the hook runs, so a hook that leaves it alone gives the default.
    request.answer = DefaultAnswer(buttons);
    RunModalHook(request);
    return Offers(buttons, request.answer) ? request.answer : DefaultAnswer(buttons);
}

}  // namespace qm::platform
