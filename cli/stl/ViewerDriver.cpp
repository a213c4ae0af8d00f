/*
 * Plays the user in the container viewer and its Find/Copy dialog. OnModal receives each modal
 * window and passes the two dialogs to DriveViewer and DriveFindCopy, while message boxes are
 * printed and answered. The calls nest: the Copy click in DriveViewer opens Find/Copy, whose Find
 * Next may bring up a message box, and they share outcome_ throughout.
 */
#include "cli/stl/ViewerDriver.h"

#include "platform/text/Encoding.h"
#include "platform/text/Quote.h"
#include "platform/win/Button.h"
#include "platform/win/ComboBox.h"
#include "platform/win/Dialog.h"
#include "platform/win/Edit.h"
#include "platform/win/Geometry.h"
#include "platform/win/ListView.h"
#include "platform/win/MessageBox.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ProgressBar.h"
#include "platform/win/UserInput.h"

namespace qm::cli {

using namespace platform;

namespace {
// The viewer's controls (template 105) and Find/Copy's (template 116).
enum : int {
    // Controls are looked up by these numbers alone, so they have to match the dialog templates.
    kAbort = 200,
    kCopy = 213,
    kFrom = 222,
    kTo = 223,
    kProgress = 227,
    kEvaluate = 228,
    kList = 261,
    kKinds = 273,
    kAutoType = 289,
    kSearch = 236,
    kText = 214,
    kFindNext = 232,
    kRegExp = 260,
    kXml = 285,
};
constexpr int kViewerTemplate = 105;
constexpr int kFindCopyTemplate = 116;
constexpr std::uint32_t kProgressStep = 200;  // ms between progress lines

// A cell of a "path<TAB>value" row: UTF-8 as `view` prints text (bytes not
// valid as UTF-8 read as Windows-1252), on one line with C's escapes.
std::string RowCell(const std::string& cell) {
    std::string utf8;
    AppendNarrowAsUtf8(utf8, cell);
    return CEscape(utf8);
}
}  // namespace

void ViewerDriver::OnModal(ModalRequest& request) {
    if (request.kind == ModalKind::MessageBox) {
        err_ << "quillmark stl: " << request.text << "\n";
        // The long string's length question: go on; other boxes just close.
        request.answer = (request.type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
        // The box's exact text is the only sign of a failed search, so new wording in the dialog
        // has to be repeated here.
        if (request.text == "Nothing found!") {
            outcome_ = Outcome::NothingFound;
        } else if (request.text == "Wrong RegExp expression!") {
            outcome_ = Outcome::BadRegExp;
        }
        return;
    }
    if (request.kind != ModalKind::Dialog || request.dialog == nullptr) {
        return;
    }
    // Only the first viewer is driven; a later one would otherwise start the whole sequence again.
    if (request.dialog->TemplateId() == kViewerTemplate && !viewerSeen_) {
        viewerSeen_ = true;
        DriveViewer(request.window);
    } else if (request.dialog->TemplateId() == kFindCopyTemplate) {
        DriveFindCopy(request.window);
    }
}

// Takes an enabled Abort button as the sign of a walk in progress and pumps messages until it is
// disabled. Each time kProgressStep passes first, the progress line is rewritten; with no walk
// running it returns at once.
void ViewerDriver::WaitForRows(HWND viewer) {
    auto* progress = ControlOf<ProgressBar>(viewer, kProgress);
    HWND abort = GetDlgItem(viewer, kAbort);
    auto queue = MessageQueue::ForCurrentThread();
    while (IsWindowEnabled(abort) &&
           !queue->PumpUntil([&] { return !IsWindowEnabled(abort); }, kProgressStep)) {
        if (progress_ && progress != nullptr) {
            err_ << "\rwalking " << request_.name << ": " << progress->Position() << " of "
                 << progress->High() << std::flush;
        }
    }
    // Returns to the line's start and clears it, so that later output does not mix with the
    // progress text.
    if (progress_) {
        err_ << "\r\033[K" << std::flush;
    }
}

void ViewerDriver::DriveViewer(HWND viewer) {
    WaitForRows(viewer);  // a walk auto expansion started
    // The viewer's start-up has chosen a kind already: choosing it again
    // would prepare it again (and ask a long string's question again).
    auto* kinds = ControlOf<ComboBox>(viewer, kKinds);
    const bool chosen =
        IsWindowEnabled(GetDlgItem(viewer, kTo)) && kinds != nullptr &&
        (!request_.kind ||
         (kinds->GetCurSel() >= 0 && kinds->GetLBText(kinds->GetCurSel()) == *request_.kind));
    if (!chosen && request_.kind) {
        UserPick(viewer, kKinds, *request_.kind);
    } else if (!chosen) {
        UserClick(viewer, kAutoType);
    }
    WaitForRows(viewer);
    // The To box is enabled only once a kind has been accepted, so a disabled one here means that
    // neither the pick nor the automatic choice worked.
    if (!IsWindowEnabled(GetDlgItem(viewer, kTo))) {
        outcome_ = Outcome::NoKind;
        return;
    }
    if (request_.from) {
        UserType(viewer, kFrom, *request_.from);
    }
    if (request_.to) {
        UserType(viewer, kTo, *request_.to);
    }
    UserClick(viewer, kEvaluate);
    WaitForRows(viewer);
    // Set before the Copy click, because DriveFindCopy runs inside that click: it expects Listed,
    // and a message box there must be able to replace it.
    outcome_ = Outcome::Listed;
    auto* list = ControlOf<ListView>(viewer, kList);
    const int rows = list != nullptr ? list->GetItemCount() : 0;
    if (!request_.copy) {
        for (int row = 0; row < rows; ++row) {
            out_ << RowCell(list->GetItemText(row, 0)) << '\t' << RowCell(list->GetItemText(row, 1))
                 << '\n';
        }
        return;
    }
    std::vector<int> all;
    for (int row = 0; row < rows; ++row) {
        all.push_back(row);
    }
    UserSelectRows(viewer, kList, all);
    UserClick(viewer, kCopy);
}

void ViewerDriver::DriveFindCopy(HWND dialog) {
    auto* text = ControlOf<Edit>(dialog, kText);
    if (request_.xml) {
        UserClick(dialog, kXml);
    }
    if (request_.find) {
        auto* regexp = ControlOf<Button>(dialog, kRegExp);
        // A click toggles the box, so it is clicked only when its state differs from the wanted
        // one.
        if (regexp != nullptr && (regexp->GetCheck() == BST_CHECKED) != request_.regexp) {
            UserClick(dialog, kRegExp);
        }
        UserType(dialog, kSearch, *request_.find);
        UserClick(dialog, kFindNext);
        // Find Next may have changed the outcome through a message box; there is then no match to
        // print.
        if (outcome_ == Outcome::Listed && text != nullptr) {
            out_ << text->SelectedText() << '\n';
        }
    } else if (text != nullptr) {
        out_ << text->Text();
    }
    // Closes the dialog, so that the Copy click in DriveViewer can return.
    UserClick(dialog, IDCANCEL);
}

}  // namespace qm::cli
