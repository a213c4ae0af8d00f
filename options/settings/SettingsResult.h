#pragma once

#include <string>
#include <utility>

namespace qm::options {

// What a settings call that can fail tells: done, or why not, in words a
// person can act on (the file, the line, the reason). The store and the
// command line report every failure this way; only Save keeps throwing
// SettingsStoreError, as the add-in expects, and TrySave() turns that into a
// result.
class [[nodiscard]] SettingsResult {
public:
    SettingsResult() = default;  // done
    static SettingsResult Failed(std::string why) {
        SettingsResult result;
        result.failed_ = true;
        result.why_ = std::move(why);
        return result;
    }

    bool Ok() const { return !failed_; }
    explicit operator bool() const { return Ok(); }
    const std::string& Why() const { return why_; }

private:
    bool failed_ = false;
    std::string why_;
};

}  // namespace qm::options
