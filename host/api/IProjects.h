#pragma once

#include <cstdint>
#include <string>

#include "platform/com/Dispatch.h"

namespace qm::host {

// One project of the workspace.
class IGenericProject : public platform::IDispatch {
public:
    using Base = platform::IDispatch;
    static constexpr platform::IID kIid =
        platform::MakeGuid("{372731C9-3AB4-4A57-BA97-BB5934437089}");

    // The project file's full path.
    virtual platform::HRESULT FullName(std::u16string* name) = 0;
};

// The workspace's projects, in file order.
class IProjects : public platform::IDispatch {
public:
    using Base = platform::IDispatch;
    static constexpr platform::IID kIid =
        platform::MakeGuid("{08C767DE-A66A-4D81-8F83-A3C9A0FAF486}");

    virtual platform::HRESULT Count(std::int32_t* count) = 0;
    // `index` is a VT_I4 from 1 to Count; the item answers IGenericProject.
    virtual platform::HRESULT Item(const platform::VARIANT& index, platform::IDispatch** item) = 0;
};

}  // namespace qm::host
