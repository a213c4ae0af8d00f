/*
 * Builds the add-in line of a bug report from a list of program ids, cutting each at its first dot
 * and keeping the list order.
 */
#include <gtest/gtest.h>

#include "options/bugreport/AddinDescription.h"

namespace qm::options {
namespace {

TEST(AddinDescription, EachNameUpToItsFirstDotFollowedBySemicolonAndSpace) {
    struct Case {
        const char* name;
        std::vector<std::string> names;
        std::string description;
    };
    // The separator follows each name, also the last. ".hidden" has nothing before its dot, so it
    // leaves an empty name, but its separator stays.
    const Case cases[] = {
        {"none", {}, "Installed in system add-on's : "},
        {"two", {"A.DSAddIn.1", "B.Addin"}, "Installed in system add-on's : A; B; "},
        {"no dot, leading dot, list order",
         {"Zed", ".hidden", "Quillmark.DSAddIn.1"},
         "Installed in system add-on's : Zed; ; Quillmark; "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InstalledAddinsDescription(c.names), c.description);
    }
    EXPECT_EQ(AddinShortName("AIC.mod"), "AIC");
    EXPECT_EQ(AddinShortName("plain"), "plain");
}

}  // namespace
}  // namespace qm::options
