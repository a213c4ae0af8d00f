/*
 * Checks, from a table of sample lines, that ParseOutputLine finds the path and line number at the
 * start of an output line and gives no location for text of another form.
 */
#include <gtest/gtest.h>

#include "gui/OutputLine.h"

namespace qm::gui {
namespace {

TEST(OutputLineTest, FindsTheFileAndLine) {
    struct Case {
        const char* name;
        const char* text;
        const char* path;  // null: no location
        int line;
    };
    const Case cases[] = {
        {"finding", "/src/app/main.cpp(12): // NOTE:  : check this", "/src/app/main.cpp", 12},
        {"parenthesis in the path", "/src/a(b)/x.h(3): text", "/src/a(b)/x.h", 3},
        {"banner", "Quillmark 0.1.0: findings of /src/demo.dsw", nullptr, 0},
        {"no colon", "/src/x.cpp(12) text", nullptr, 0},
        {"no number", "/src/x.cpp(): text", nullptr, 0},
        {"line zero", "/src/x.cpp(0): text", nullptr, 0},
        {"no path", "(12): text", nullptr, 0},
        {"ends early", "/src/x.cpp(12)", nullptr, 0},
        {"huge number", "/src/x.cpp(99999999999999999999): text", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto location = ParseOutputLine(c.text);
        if (c.path == nullptr) {
            EXPECT_FALSE(location.has_value());
        } else {
            // Asserted because the lines below dereference the result.
            ASSERT_TRUE(location.has_value());
            EXPECT_EQ(location->path, c.path);
            EXPECT_EQ(location->line, c.line);
        }
    }
}

}  // namespace
}  // namespace qm::gui
