#pragma once

#include <string>

#include "host/api/IDSAddIn.h"
#include "host/standin/ide/Application.h"
#include "platform/com/ComPtr.h"
#include "platform/dynlib/DynLib.h"
#include "platform/status/Status.h"

namespace qm::cli {

// The add-in module connected to a stand-in IDE for one run, without the
// registration the IDE's own loading needs: the module file is opened, its
// class factory makes the add-in object, OnConnection adds its commands.
// Going, it disconnects and closes the module when the module allows it.
class AddInSession {
public:
    explicit AddInSession(host::standin::Application& application) : application_(application) {}
    ~AddInSession();
    AddInSession(const AddInSession&) = delete;
    AddInSession& operator=(const AddInSession&) = delete;

    // Why the module cannot be loaded or connected, if it cannot.
    Status Connect(const std::string& modulePath);

private:
    static constexpr std::int32_t kCookie = 1;

    host::standin::Application& application_;
    platform::Library module_;
    platform::ComPtr<host::IDSAddIn> addIn_;
};

}  // namespace qm::cli
