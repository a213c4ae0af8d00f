#pragma once

#include <cstdint>

#include "addin/Commands.h"
#include "addin/SplashWindow.h"
#include "host/api/IDSAddIn.h"
#include "platform/com/ComObject.h"

namespace qm::addin {

// The add-in object the IDE creates: connection makes the commands and
// registers them, disconnection undoes it.
class DSAddIn : public platform::ComObject<host::IDSAddIn> {
public:
    ~DSAddIn() override;

    platform::HRESULT OnConnection(platform::IDispatch* application,
                                   platform::VARIANT_BOOL firstTime, std::int32_t cookie,
                                   platform::VARIANT_BOOL* connected) override;
    platform::HRESULT OnDisconnection(platform::VARIANT_BOOL lastTime) override;

    const platform::ComPtr<Commands>& CommandObject() const { return commands_; }
    std::int32_t Cookie() const { return cookie_; }

private:
    platform::ComPtr<Commands> commands_;
    std::int32_t cookie_ = 0;
    SplashWindow::Shown splash_;
};

}  // namespace qm::addin
