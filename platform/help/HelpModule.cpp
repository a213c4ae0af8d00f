/*
 * Hands out HtmlHelpA when module name, ordinal and the process-wide installed flag all agree, and
 * null otherwise. The flag is read at each lookup, so clearing it does not affect a pointer
 * already handed out.
 */
#include "platform/help/HelpModule.h"

#include <atomic>

#include "platform/help/HtmlHelp.h"

namespace qm::platform {

namespace {
std::atomic<bool> installed{true};

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}
}  // namespace

HtmlHelpProc FindHelpEntryPoint(const std::string& module, int ordinal) {
    if (!installed.load() || !SameNameIgnoringCase(module, kHtmlHelpModule) ||
        ordinal != kHtmlHelpOrdinal) {
        return nullptr;
    }
    return &HtmlHelpA;
}

// exchange sets the new state and returns the old in one step, so a caller can restore it later.
bool SetHelpModuleInstalled(bool on) {
    return installed.exchange(on);
}

}  // namespace qm::platform
