/*
 * Replaces GLib's log writer with one that turns warnings and criticals into test failures. The
 * writer builds a line from the record's domain and message, fails the running test with it or,
 * when none runs, adds it to a list guarded by a mutex, and then passes the record on to GLib's
 * default writer. GLib's functions are reached by name, and a null result is checked before the
 * call.
 */
#include "ToolkitMessages.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <mutex>

#include "GtkInput.h"

namespace qm::gui::test {

namespace {

// GLib's structured log record, as its writer function receives it.
struct LogField {
    const char* key;
    const void* value;
    // Negative for a text that ends in a null character, otherwise its length in bytes.
    std::ptrdiff_t length;
};
using Writer = int (*)(int level, const LogField* fields, std::size_t count, void* data);

// GLib's level is a set of bits that may carry flags beside these, so Write tests it with a mask
// and not for equality.
constexpr int kLevelCritical = 1 << 3;
constexpr int kLevelWarning = 1 << 4;

std::mutex outsideMutex;
std::vector<std::string> outside;

std::string Field(const LogField* fields, std::size_t count, const char* key) {
    for (std::size_t i = 0; i < count; ++i) {
        if (std::strcmp(fields[i].key, key) == 0 && fields[i].value != nullptr) {
            const auto* text = static_cast<const char*>(fields[i].value);
            return fields[i].length < 0
                       ? std::string(text)
                       : std::string(text, static_cast<std::size_t>(fields[i].length));
        }
    }
    return {};
}

int Write(int level, const LogField* fields, std::size_t count, void* data) {
    if ((level & (kLevelCritical | kLevelWarning)) != 0) {
        const std::string line = Field(fields, count, "GLIB_DOMAIN") +
                                 ((level & kLevelCritical) != 0 ? "-CRITICAL: " : "-WARNING: ") +
                                 Field(fields, count, "MESSAGE");
        // With no test running there is nothing to attach a failure to, so the line is kept for
        // ToolkitWarningsOutsideTests.
        if (::testing::UnitTest::GetInstance()->current_test_info() != nullptr) {
            ADD_FAILURE() << line;
        } else {
            std::lock_guard guard(outsideMutex);
            outside.push_back(line);
        }
    }
    auto standard = Gtk<Writer>("g_log_writer_default");
    // 1 is GLib's "handled" answer, given when the default writer cannot be found.
    return standard != nullptr ? standard(level, fields, count, data) : 1;
}

}  // namespace

void FailOnToolkitWarnings() {
    auto install = Gtk<void (*)(Writer, void*, void (*)(void*))>("g_log_set_writer_func");
    if (install != nullptr) {
        install(&Write, nullptr, nullptr);
    }
}

std::vector<std::string> ToolkitWarningsOutsideTests() {
    std::lock_guard guard(outsideMutex);
    return outside;
}

}  // namespace qm::gui::test
