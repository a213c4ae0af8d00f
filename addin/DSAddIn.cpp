/*
 * Carries out the add-in's connection to the IDE and its end. Connecting shows the splash window,
 * makes the command object, attaches it, offers the commands and finally registers with AddInComm.
 * Disconnecting unregisters there first, then releases the command object and closes the windows.
 * A refused connection still returns S_OK, so the IDE must read the outcome from the connected
 * flag.
 */
#include "addin/DSAddIn.h"

#include "addin/AddInComm.h"
#include "addin/CommandTable.h"
#include "addin/IdeWindows.h"
#include "addin/Identifiers.h"
#include "addin/ModuleState.h"
#include "platform/help/HtmlHelp.h"
#include "platform/text/Encoding.h"

namespace qm::addin {

using namespace platform;

DSAddIn::~DSAddIn() {
    // Released without a disconnection: no thread of the module may outlive it.
    SplashWindow::Close(splash_);
}

HRESULT DSAddIn::OnConnection(IDispatch* application, VARIANT_BOOL firstTime, std::int32_t cookie,
                              VARIANT_BOOL* connected) {
    if (connected == nullptr) {
        return E_POINTER;
    }
    *connected = VARIANT_FALSE;
    ComPtr<host::IApplication> ide;
    if (application != nullptr) {
        application->QueryInterface(host::IApplication::kIid, ide.PutVoid());
    }
    if (!ide) {
        return S_OK;
    }
    HWND topLevel = FindIdeTopLevelWindow();
    SplashWindow::Close(splash_);  // a connection again without a disconnection
    splash_ = SplashWindow::Show(topLevel);
    cookie_ = cookie;
    commands_ = ComObject<ICommands>::Make<Commands>();
    commands_->AttachApplication(ide);
    // Gives the IDE the object to invoke commands on, under the same cookie that the AddCommand
    // calls below pass.
    ide->SetAddInInfo(ModuleInstance(), commands_.Get(), kMediumBitmap, kLargeBitmap, cookie_);

    *connected = VARIANT_TRUE;
    for (const CommandInfo& command : CommandTable()) {
        VARIANT_BOOL added = VARIANT_FALSE;
        ide->AddCommand(NarrowToUtf16(command.CommandText()), NarrowToUtf16(command.name),
                        command.bitmapIndex, cookie_, &added);
        // One refused command fails the connection as a whole, and the remaining ones are not
        // offered.
        if (added == VARIANT_FALSE) {
            *connected = VARIANT_FALSE;
            break;
        }
        if (firstTime == VARIANT_TRUE) {
            ide->AddCommandBarButton(1, NarrowToUtf16(command.name), cookie_);
        }
    }
    RegisterWithAddInComm(ModuleFile());
    return S_OK;
}

HRESULT DSAddIn::OnDisconnection(VARIANT_BOOL) {
    UnregisterFromAddInComm();
    if (commands_) {
        // The sinks point back at the command object, so they are detached before its reference is
        // dropped.
        commands_->DetachEvents();
        commands_.Reset();
    }
    SplashWindow::Close(splash_);
    platform::CloseHelpPopup();  // a window of this module's
    return S_OK;
}

}  // namespace qm::addin
