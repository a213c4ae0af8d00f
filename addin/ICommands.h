#pragma once

#include "platform/com/Dispatch.h"

namespace qm::addin {

// The add-in's commands: a dual interface, so the IDE invokes them by name
// through IDispatch (DISPIDs 1 to 6, in the order of the command table).
class ICommands : public platform::IDispatch {
public:
    using Base = platform::IDispatch;
    static constexpr platform::IID kIid =
        platform::MakeGuid("{6645D14F-B9AE-4F92-9CCD-D7432D40D9CF}");

    virtual platform::HRESULT QuillmarkCommandMethod() = 0;
    virtual platform::HRESULT ReparseWorkspace() = 0;
    virtual platform::HRESULT OptionsForParsing() = 0;
    virtual platform::HRESULT TabifyAllInProject() = 0;
    virtual platform::HRESULT UnTabifyAllInProject() = 0;
    virtual platform::HRESULT STLDebugerView() = 0;
};

}  // namespace qm::addin
