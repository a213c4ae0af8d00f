#include "platform/win/MessageBox.h"

#include <cstdio>

namespace qm::platform {

namespace {
constexpr UINT kButtonMask = 0xF;
}

int MessageBox(HWND, const std::string& text, const std::string& caption, UINT type) {
    int answer = IDOK;
    switch (type & kButtonMask) {
        case MB_OKCANCEL:
            answer = IDCANCEL;
            break;
        case MB_YESNO:
            answer = IDNO;
            break;
        default:
            break;
    }
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    return answer;
}

}  // namespace qm::platform
