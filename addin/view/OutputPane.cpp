/*
 * Selects a tab by sending the strip mouse clicks and reading its window text back, then clears
 * the pane and prints the banner.
 */
#include "addin/view/OutputPane.h"

#include "addin/IdeWindows.h"
#include "platform/text/Encoding.h"
#include "platform/win/Geometry.h"
#include "platform/win/MouseMessages.h"
#include "qm/Version.h"

namespace qm::addin {

using namespace platform;

std::u16string Banner() {
    return NarrowToUtf16(std::string("Quillmark Add-In ") + version::kShortText +
                         ": keywords found after Workspace parsing");
}

void PrepareOutputPane(host::IApplication& application) {
    IdeWindows windows;
    HWND strip = windows.OutputTabStrip();
    if (!strip) {
        return;
    }
    RECT client;
    GetClientRect(strip, client);
    const int width = client.Width();
    int x = 8;
    std::string text;
    do {
        std::string before = GetWindowText(strip);
        SendMessage(strip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 4));
        SendMessage(strip, WM_LBUTTONUP, 0, MAKELPARAM(x, 4));
        text = GetWindowText(strip);
        // Moves on only when the click changed nothing, so a newly selected tab is clicked once
        // more before x advances. With a width of 20, unchanged text gives clicks at 8 and 16, and
        // 24 ends the loop.
        if (text == before) {
            x += 8;
        }
    } while (x <= width && text != kMacroPane);
    // The IDE repaints before it clears; headless windows have nothing to
    // paint, so only the clearing command is sent.
    SendMessage(windows.MainWindow(), WM_COMMAND, kClearOutputPaneCommand, 0);
    // Printed after the clear, which would otherwise wipe the banner.
    application.PrintToOutputWindow(Banner());
}

}  // namespace qm::addin
