#pragma once

#include <string>

#include "platform/win/Font.h"
#include "platform/win/Window.h"

namespace qm::platform {

inline constexpr DWORD CF_SCREENFONTS = 0x00000001;
inline constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
inline constexpr DWORD CF_EFFECTS = 0x00000100;

// The font dialog's request: the font and colour go in and come out.
struct CHOOSEFONT {
    HWND hwndOwner;
    LOGFONT* lpLogFont = nullptr;
    DWORD Flags = 0;
    COLORREF rgbColors = 0;
};

// True after OK, with the chosen font and colour in the request; false
// after Cancel (also the answer without a hook), leaving it as it was.
bool ChooseFont(CHOOSEFONT& request);

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// The file-open dialog's request. `filter` is the framework's form
// ("HTML Help Files (*.chm)|*.chm||"); `file` holds the initial name and
// receives the chosen full path.
struct OPENFILENAME {
    HWND hwndOwner;
    std::string filter;
    std::string defaultExtension;  // "chm" or ".chm"
    std::string file;
    DWORD Flags = 0;
};

// True after OK with a name the flags accept: the default extension is
// added to a name without one, and with OFN_FILEMUSTEXIST the file must
// exist (a missing one is refused as the dialog refuses it).
bool GetOpenFileName(OPENFILENAME& request);

}  // namespace qm::platform
