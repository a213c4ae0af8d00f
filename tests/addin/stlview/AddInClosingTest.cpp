/*
 * Takes the add-in away from the IDE in the middle of a container walk and checks that the
 * debugged memory ends as it began. A scripted debugger holds a list of twenty values, and a gate
 * stops the walk partway, while the list head's pointer is changed. Inside the viewer's modal hook
 * the add-in is disconnected, released and removed, then the viewer is cancelled. A helper thread
 * opens the gate once the worker has been asked to stop.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "ScriptedContainers.h"
#include "addin/DSAddIn.h"
#include "host/standin/debugger/ScriptedDebugger.h"
#include "host/standin/ide/Application.h"
#include "platform/registry/RegistryFixture.h"
#include "platform/win/Dialog.h"
#include "platform/win/ModalHook.h"
#include "platform/win/UserInput.h"
#include "stlview/dialog/CStlDbgDlg.h"
#include "support/DebuggerGate.h"

namespace qm::addin {
namespace {

using host::standin::Application;
using host::standin::ScriptedMemory;
using qm::test::DebuggerGate;
using namespace platform;

class AddInClosingTest : public RegistryFixture {};

// The IDE lets go of the add-in while the viewer walks: the command's call
// keeps the add-in's objects, and closing the viewer then stops the walk
// and puts the parked pointer back.
TEST_F(AddInClosingTest, TheAddInGoingDuringAWalkLeavesTheWalkToStopCleanly) {
    auto debugger = std::make_shared<host::standin::ScriptedDebugger>();
    std::vector<std::string> values;
    for (int i = 0; i < 20; ++i) {
        values.push_back(std::to_string(i));
    }
    stlview::test::ScriptedList list = stlview::test::AddList(*debugger, "v", values);
    auto headNext = [&] {
        return debugger->WithMemory(
            [&](ScriptedMemory& memory) { return memory.Field(list.head, "_Next").value_or(""); });
    };
    // Read before the walk starts, as the value the head must have again at the end.
    const std::string before = headNext();

    auto ide = ComObject<host::IApplication>::Make<Application>();
    ide->SetDebugger(debugger);
    const std::string source = dir_.Dir() + "walk.cpp";
    std::ofstream(source) << "use(v);\n";
    auto document = ide->DocumentList().OpenFile(source);
    ASSERT_TRUE(document);
    // Column 5 of "use(v);" is the v, the name of the scripted list.
    document->SetCaret(1, 5);
    ComPtr<host::IDSAddIn> addIn = ComObject<host::IDSAddIn>::Make<DSAddIn>();
    VARIANT_BOOL connected = VARIANT_FALSE;
    ASSERT_EQ(addIn->OnConnection(static_cast<host::IApplication*>(ide.Get()), VARIANT_FALSE, 1,
                                  &connected),
              S_OK);
    ASSERT_NE(connected, VARIANT_FALSE);

    // Held at the second time the path is asked.
    DebuggerGate gate(*debugger, "(v)._Head->_Next->_Next->_Next->_Next->_Next->_Next->_Value", 2);
    // Declared outside the hook because the thread outlives the hook's call and is joined after
    // the command returns.
    std::thread opener;
    bool shown = false;
    ScopedModalHook hook([&](ModalRequest& request) {
        ASSERT_EQ(request.dialog->TemplateId(), 105);
        shown = true;
        gate.WaitUntilHeld();
        auto& viewer = static_cast<stlview::CStlDbgDlg&>(*request.dialog);
        ThreadHandle worker = viewer.CurrentEvaluator()->Worker();
        // The gate may open only after the stop request, or the walk could run on to its end. This
        // thread is busy closing the viewer then, so another one watches. It has its own copy of
        // the worker's handle and does not touch the viewer.
        opener = std::thread([&gate, worker] {
            while (!worker.StopRequested()) {
                std::this_thread::yield();
            }
            gate.Open();
        });
        EXPECT_NE(headNext(), before);  // parked while the walk waits
        addIn->OnDisconnection(VARIANT_TRUE);
        addIn.Reset();
        // The same number that OnConnection was given as the add-in's cookie.
        ide->Commands().RemoveAddIn(1);
        EXPECT_TRUE(UserClick(request.window, IDCANCEL));
    });
    // As the IDE runs it, through the add-in's command dispatch.
    EXPECT_EQ(ide->Commands().Execute(u"STLDebugerView"), S_OK);
    opener.join();
    EXPECT_TRUE(shown);
    EXPECT_EQ(headNext(), before);
    // Putting the pointer back must be the last thing the debugger was asked to do.
    EXPECT_EQ(debugger->Log().back(), "(v)._Head->_Next=" + before);
}

}  // namespace
}  // namespace qm::addin
