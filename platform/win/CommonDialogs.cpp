/*
 * Runs the font and file-open dialogs through the modal hook. Each function gives the hook a local
 * copy of the request and writes results back only after OK and its own checks, so a refusal
 * leaves the caller's request unchanged.
 */
#include "platform/win/CommonDialogs.h"

#include <filesystem>
#include <system_error>

#include "platform/win/Messages.h"
#include "platform/win/ModalHook.h"

namespace qm::platform {

bool ChooseFont(CHOOSEFONT& request) {
    if (request.lpLogFont == nullptr) {
        return false;
    }
    LOGFONT font = *request.lpLogFont;
    COLORREF colour = request.rgbColors;
    ModalRequest modal;
    modal.kind = ModalKind::FontDialog;
    modal.window = request.hwndOwner;
    modal.font = &font;
    modal.colour = &colour;
    // Cancel is set beforehand, so a hook that leaves the answer alone counts as a cancelled
    // dialog.
    modal.answer = IDCANCEL;
    RunModalHook(modal);
    if (modal.answer != IDOK) {
        return false;
    }
    // Guarantees a terminated face name whatever was written into the fixed-size array.
    font.lfFaceName[LF_FACESIZE - 1] = '\0';
    *request.lpLogFont = font;
    if (request.Flags & CF_EFFECTS) {
        request.rgbColors = colour;
    }
    return true;
}

bool GetOpenFileName(OPENFILENAME& request) {
    OPENFILENAME answer = request;
    ModalRequest modal;
    modal.kind = ModalKind::FileDialog;
    modal.window = request.hwndOwner;
    modal.file = &answer;
    modal.answer = IDCANCEL;
    RunModalHook(modal);
    if (modal.answer != IDOK || answer.file.empty()) {
        return false;
    }
    std::filesystem::path path(answer.file);
    std::string extension = request.defaultExtension;
    // Both "chm" and ".chm" end up as "chm", so the dot added below turns "guide" into "guide.chm"
    // and not "guide..chm".
    if (!extension.empty() && extension.front() == '.') {
        extension.erase(0, 1);  // the framework's form ".chm"
    }
    if (!path.has_extension() && !extension.empty()) {
        path += "." + extension;
    }
    std::error_code error;
    // Must come before the folder test: a bare "guide.chm" has an empty parent path, which is no
    // directory.
    path = std::filesystem::absolute(path, error);
    if (error) {
        return false;
    }
    if ((request.Flags & OFN_PATHMUSTEXIST) && !std::filesystem::is_directory(path.parent_path())) {
        return false;
    }
    // A folder counts as a file where it stands for one (a help file in its folder form).
    if ((request.Flags & OFN_FILEMUSTEXIST) && !std::filesystem::is_regular_file(path) &&
        !(std::filesystem::is_directory(path) && path.has_extension())) {
        return false;
    }
    request.file = path.string();
    return true;
}

}  // namespace qm::platform
