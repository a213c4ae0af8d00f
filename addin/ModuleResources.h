#pragma once

#include <memory>

#include "platform/win/ResourceModule.h"
#include "res/embed/Resources.h"

namespace qm::addin {

// The module's own dialogs while a command runs; the host's afterwards, as
// the module's own state is entered for each call from the IDE and nothing
// may refer to the module's resources once it is unloaded.
class ModuleResources {
public:
    ModuleResources() : previous_(platform::GetResourceModule()) {
        platform::SetResourceModule(res::Module());
    }
    ~ModuleResources() { platform::SetResourceModule(previous_); }
    ModuleResources(const ModuleResources&) = delete;
    ModuleResources& operator=(const ModuleResources&) = delete;

private:
    std::shared_ptr<const platform::ResourceModule> previous_;
};

}  // namespace qm::addin
