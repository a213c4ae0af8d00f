#pragma once

#include <string>

#include "platform/registry/Registry.h"

namespace qm::cli {

// Uses another registry file while it lives (none given: no change).
class RegistryScope {
public:
    explicit RegistryScope(const std::string& file)
        : changed_(!file.empty()), previous_(platform::RegistryFileOverride()) {
        if (changed_) {
            platform::RegistryUseFile(file);
        }
    }
    ~RegistryScope() {
        if (changed_) {
            platform::RegistryUseFile(previous_);
        }
    }
    RegistryScope(const RegistryScope&) = delete;
    RegistryScope& operator=(const RegistryScope&) = delete;

private:
    bool changed_;
    std::string previous_;
};

}  // namespace qm::cli
