#pragma once

#include <functional>
#include <string_view>

#include "cbhost/CbDocuments.h"
#include "host/api/IApplicationEvents.h"
#include "host/standin/ide/Application.h"

namespace qm::cbhost {

// The application object the add-in gets in Code::Blocks: the stand-in
// IDE's model where it is the IDE's own state (the window hierarchy the
// add-in searches and clicks, the Output window's panes, the command
// registry, the workspace the engine reads, the events' connection point),
// with the documents and the editor commands on Code::Blocks' editors.
// Made and used on Code::Blocks' main thread, which makes every call but
// the printing ones (any thread).
class CbApplication : public host::standin::Application {
public:
    CbApplication();

    qm::platform::HRESULT ExecuteCommand(std::u16string_view command) override;
    qm::platform::HRESULT Documents(qm::platform::IDispatch** documents) override;
    qm::platform::HRESULT ActiveDocument(qm::platform::IDispatch** document) override;

    // What brings the Output window forward (the Quillmark log).
    void SetActivateOutput(std::function<void()> activate) {
        activateOutput_ = std::move(activate);
    }

    // Raises an application event on the add-ins' sinks.
    template <typename F>
    void Raise(F&& event) {
        Events().Fire<host::IApplicationEvents>(std::forward<F>(event));
    }

private:
    qm::platform::ComPtr<CbDocuments> documents_;
    std::function<void()> activateOutput_;
};

}  // namespace qm::cbhost
