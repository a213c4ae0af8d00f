#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cbhost/CbApplication.h"
#include "cbhost/PaneFeed.h"
#include "host/standin/addins/AddInLoader.h"
#include "platform/com/ComPtr.h"
#include "platform/wx/WxBackend.h"

class wxEvtHandler;
class wxWindow;

namespace qm::cbhost {

// The add-in host inside Code::Blocks, on its main thread: our resources
// and the wx backend installed (the add-in's dialogs become windows of
// Code::Blocks' application), the application object, the Output pane's
// feed to the log, and the add-ins loaded from the registry as the IDE
// loads them. At the end the add-ins are unloaded (OnDisconnection, their
// modules closed) before the model's windows lose their backend.
class CbSession {
public:
    explicit CbSession(wxEvtHandler& gui);
    ~CbSession();
    CbSession(const CbSession&) = delete;
    CbSession& operator=(const CbSession&) = delete;

    // Every enabled add-in; the messages of those that could not be loaded.
    std::vector<std::string> LoadAddIns();
    const host::standin::AddInLoader& AddIns() const { return *loader_; }
    void UnloadAddIns();

    CbApplication& App() { return *app_; }
    PaneFeed& Feed() { return *feed_; }

    // The Code::Blocks window the add-in's dialogs open over, and whose
    // place the model's main window mirrors (the add-in places by it).
    void SetDesktop(wxWindow* frame);
    void MirrorPlacement(wxWindow& frame);

    // Runs an add-in's command as a click on its button: the pointer where
    // the user pressed (the add-in opens its popup there).
    qm::platform::HRESULT Run(const std::u16string& command, int pointerX, int pointerY);

private:
    std::shared_ptr<qm::platform::wx::WxBackend> backend_;
    qm::platform::ComPtr<CbApplication> app_;
    std::shared_ptr<PaneFeed> feed_;
    std::unique_ptr<host::standin::AddInLoader> loader_;
};

}  // namespace qm::cbhost
