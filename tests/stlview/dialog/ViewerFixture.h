/*
 * Runs the viewer dialog inside a test against a scripted debugger, with the test's callback in
 * the user's place. RunViewer hooks modal requests, builds the dialog and calls DoModal; the
 * callback gets the viewer window from inside that call, while the hook is still installed. The
 * static helpers then read the controls back by id.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/standin/debugger/ScriptedDebugger.h"
#include "platform/win/ComboBox.h"
#include "platform/win/Geometry.h"
#include "platform/win/ListView.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ModalHook.h"
#include "platform/win/UserInput.h"
#include "stlview/DialogStoreFixture.h"
#include "stlview/dialog/CStlDbgDlg.h"

namespace qm::stlview::test {

// Control ids of the viewer's template.
using enum CStlDbgDlg::ControlId;

// The viewer's dialog setup, and a scripted debugger that knows the test's
// variables.
class ViewerFixture : public DialogStoreFixture {
protected:
    // Runs the viewer on `name`; `act` plays the user once it is modal.
    void RunViewer(const std::string& name,
                   const std::function<void(platform::HWND, CStlDbgDlg&)>& act) {
        // With no answers listed, a further modal request that reaches this hook fails the test.
        std::vector<std::function<void(platform::ModalRequest&)>> none;
        RunViewer(name, act, none);
    }
    // `nested` answers the modal requests that come while the viewer runs
    // (the Find/Copy dialog, message boxes), one each, in order.
    void RunViewer(const std::string& name,
                   const std::function<void(platform::HWND, CStlDbgDlg&)>& act,
                   std::vector<std::function<void(platform::ModalRequest&)>>& nested) {
        std::size_t next = 0;
        bool ran = false;
        platform::ScopedModalHook hook([&](platform::ModalRequest& request) {
            // The template id check is what makes the static_cast below valid. Once ran is set,
            // even another viewer dialog counts as a nested request.
            if (!ran && request.kind == platform::ModalKind::Dialog && request.dialog != nullptr &&
                request.dialog->TemplateId() == CStlDbgDlg::kTemplateId) {
                ran = true;
                act(request.window, static_cast<CStlDbgDlg&>(*request.dialog));
                return;
            }
            // A failed ASSERT returns from this lambda only, which keeps the index below in range.
            ASSERT_LT(next, nested.size())
                << "unexpected " << ModalKindName(request.kind) << " " << request.text;
            // next moves on before the answer runs, so a request raised inside answer 0 gets
            // answer 1.
            nested[next++](request);
        });
        CStlDbgDlg dialog(platform::HWND(), debugger_, store_.get());
        dialog.SetVariableName(name);
        dialog.DoModal();
        // Without this check a viewer that never opened would pass, with none of act's
        // expectations run.
        EXPECT_TRUE(ran);
        EXPECT_EQ(next, nested.size()) << "modal requests left unanswered";
    }

    // Dispatches until the viewer has shown its results ("&Abort" off).
    static bool WaitShown(platform::HWND viewer) {
        // The notice of a finished walk comes through this thread's message queue, so the wait has
        // to dispatch messages for the button to change.
        return platform::MessageQueue::ForCurrentThread()->PumpUntil(
            [&] { return !platform::IsWindowEnabled(platform::GetDlgItem(viewer, kAbort)); },
            60000);
    }

    static std::vector<std::string> Column(platform::HWND viewer, int column) {
        std::vector<std::string> cells;
        auto* list = platform::ControlOf<platform::ListView>(viewer, kList);
        // A missing list control gives an empty column, the same as a list without rows.
        for (int row = 0; list != nullptr && row < list->GetItemCount(); ++row) {
            cells.push_back(list->GetItemText(row, column));
        }
        return cells;
    }
    static std::string Text(platform::HWND viewer, int id) {
        return platform::GetWindowText(platform::GetDlgItem(viewer, id));
    }
    static std::string SelectedKind(platform::HWND viewer) {
        auto* kinds = platform::ControlOf<platform::ComboBox>(viewer, kKinds);
        return kinds != nullptr && kinds->GetCurSel() >= 0 ? kinds->GetLBText(kinds->GetCurSel())
                                                           : std::string("<none>");
    }
    static bool Enabled(platform::HWND viewer, int id) {
        return platform::IsWindowEnabled(platform::GetDlgItem(viewer, id));
    }

    // Shared with the dialog; gtest builds a new fixture for each test, so scripted variables
    // don't carry over.
    std::shared_ptr<host::standin::ScriptedDebugger> debugger_ =
        std::make_shared<host::standin::ScriptedDebugger>();
};

}  // namespace qm::stlview::test
