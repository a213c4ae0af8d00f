/*
 * Drives the viewer and Find/Copy by simulated user input, called back through OnModal for each
 * modal request. The viewer is driven first: kind, range, Evaluate, with a wait wherever a walk
 * may be running, then either the rows are printed or they are selected and copied. Find/Copy,
 * when it comes up, is driven by its own branch and prints the text or the match. Message boxes
 * raised along the way are answered in the same hook and may replace outcome_, which is the state
 * the steps share.
 */
#include "stlview/driver/ViewerDriver.h"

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
#include "stlview/dialog/CStlDbgDlg.h"
#include "stlview/findcopy/CFindCopyDlg.h"

namespace qm::stlview {

using namespace platform;

namespace {
// The viewer's controls (template 105) and Find/Copy's (template 116).
using Viewer = CStlDbgDlg;
using FindCopy = CFindCopyDlg;
constexpr int kViewerTemplate = Viewer::kTemplateId;
constexpr int kFindCopyTemplate = FindCopy::kTemplateId;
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
        err_ << speaker_ << request.text << "\n";
        // The long string's length question: go on; other boxes just close.
        request.answer = (request.type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
        // These texts are compared whole, so a box worded differently leaves outcome_ as it was.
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
    // Set before driving, because clicks in DriveViewer can bring further modal requests back
    // here; a second viewer is left alone.
    if (request.dialog->TemplateId() == kViewerTemplate && !viewerSeen_) {
        viewerSeen_ = true;
        DriveViewer(request.window);
    } else if (request.dialog->TemplateId() == kFindCopyTemplate) {
        DriveFindCopy(request.window);
    }
}

void ViewerDriver::WaitForRows(HWND viewer) {
    auto* progress = ControlOf<ProgressBar>(viewer, Viewer::kProgress);
    HWND abort = GetDlgItem(viewer, Viewer::kAbort);
    auto queue = MessageQueue::ForCurrentThread();
    // An enabled Abort button stands for a running walk. With none running the loop is skipped;
    // otherwise each pump that ends with Abort still enabled prints one progress line.
    while (IsWindowEnabled(abort) &&
           !queue->PumpUntil([&] { return !IsWindowEnabled(abort); }, kProgressStep)) {
        if (progress_ && progress != nullptr) {
            err_ << "\rwalking " << request_.name << ": " << progress->Position() << " of "
                 << progress->High() << std::flush;
        }
    }
    if (progress_) {
        // Back to the line's start and erase it, so the next message does not follow leftover
        // progress text.
        err_ << "\r\033[K" << std::flush;
    }
}

void ViewerDriver::DriveViewer(HWND viewer) {
    WaitForRows(viewer);  // a walk auto expansion started
    // The viewer's start-up has chosen a kind already: choosing it again
    // would prepare it again (and ask a long string's question again).
    auto* kinds = ControlOf<ComboBox>(viewer, Viewer::kKinds);
    // An enabled To field shows that some kind is ready. That is enough when no kind was
    // requested; otherwise the selected entry must also have the requested name.
    const bool chosen =
        IsWindowEnabled(GetDlgItem(viewer, Viewer::kTo)) && kinds != nullptr &&
        (!request_.kind ||
         (kinds->GetCurSel() >= 0 && kinds->GetLBText(kinds->GetCurSel()) == *request_.kind));
    if (!chosen && request_.kind) {
        UserPick(viewer, Viewer::kKinds, *request_.kind);
    } else if (!chosen) {
        UserClick(viewer, Viewer::kAutoType);
    }
    WaitForRows(viewer);
    if (!IsWindowEnabled(GetDlgItem(viewer, Viewer::kTo))) {
        outcome_ = Outcome::NoKind;
        return;
    }
    if (request_.from) {
        UserType(viewer, Viewer::kFrom, *request_.from);
    }
    if (request_.to) {
        UserType(viewer, Viewer::kTo, *request_.to);
    }
    UserClick(viewer, Viewer::kEvaluate);
    WaitForRows(viewer);
    // Set before the Copy click, since DriveFindCopy prints a match only while outcome_ is Listed.
    outcome_ = Outcome::Listed;
    auto* list = ControlOf<ListView>(viewer, Viewer::kList);
    // Without a list control the count is 0, so the loop below never dereferences a null `list`.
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
    UserSelectRows(viewer, Viewer::kList, all);
    UserClick(viewer, Viewer::kCopy);
}

void ViewerDriver::DriveFindCopy(HWND dialog) {
    auto* text = ControlOf<Edit>(dialog, FindCopy::kText);
    if (request_.xml) {
        UserClick(dialog, FindCopy::kXml);
    }
    if (request_.find) {
        auto* regexp = ControlOf<Button>(dialog, FindCopy::kRegExp);
        // A click toggles the box, so it is clicked only when its state differs from the request.
        if (regexp != nullptr && (regexp->GetCheck() == BST_CHECKED) != request_.regexp) {
            UserClick(dialog, FindCopy::kRegExp);
        }
        UserType(dialog, FindCopy::kSearchCombo, *request_.find);
        UserClick(dialog, FindCopy::kFindNext);
        // A box raised by Find Next has by now changed outcome_ through OnModal, for instance to
        // NothingFound, and then no selection is printed.
        if (outcome_ == Outcome::Listed && text != nullptr) {
            out_ << text->SelectedText() << '\n';
        }
    } else if (text != nullptr) {
        out_ << text->Text();
    }
    UserClick(dialog, IDCANCEL);
}

}  // namespace qm::stlview
