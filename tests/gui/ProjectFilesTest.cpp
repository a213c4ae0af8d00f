/*
 * Writes small project files into a temporary folder and compares what ProjectSourceFiles returns
 * with the list each one should give. The table covers line endings, indentation, quotes,
 * sub-folders and the order of entries, and the last test covers a path where no file exists.
 * Results are expected as full paths with forward slashes, in the order of the project's lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/ProjectFiles.h"
#include "support/TempDir.h"

namespace qm::gui {
namespace {

// The tree lists what the engine reads of a project file, so a line the
// engine takes is never missing from it.
TEST(ProjectFilesTest, ListsTheSourcesTheEngineReads) {
    struct Case {
        const char* name;
        const char* project;
        std::vector<std::string> files;  // relative to the project's folder
    };
    const Case cases[] = {
        {"indented entry, CRLF", "SOURCE=.\\a.cpp\r\n  SOURCE=.\\b.cpp\r\n", {"a.cpp", "b.cpp"}},
        {"enclosing quotes only",
         "SOURCE=\"..\\up\\Str Util.cpp\"\r\nSOURCE=.\\we\"ird.h\r\n",
         {"../up/Str Util.cpp", "we\"ird.h"}},
        {"file order, sub-folder", "SOURCE=.\\z.c\nSOURCE=sub\\y.cxx\n", {"z.c", "sub/y.cxx"}},
        {"a resource file too",
         "SOURCE=.\\App.rc\r\nSOURCE=.\\Main.cpp\r\n",
         {"App.rc", "Main.cpp"}},
        {"no marker", "# Begin Source File\r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::string project = dir.Write("prj/App.dsp", c.project).string();
        std::vector<std::string> expected;
        for (const std::string& file : c.files) {
            // A leading "../" climbs out of prj, so "../up/Str Util.cpp" is expected as "up/Str
            // Util.cpp" below the temporary folder, while "a.cpp" becomes "prj/a.cpp".
            const std::string under = file.rfind("../", 0) == 0 ? file.substr(3) : "prj/" + file;
            expected.push_back(dir.Dir() + under);
        }
        EXPECT_EQ(ProjectSourceFiles(project), expected);
    }
}

TEST(ProjectFilesTest, AProjectThatCannotBeReadListsNothing) {
    test::TempDir dir;
    EXPECT_TRUE(ProjectSourceFiles(dir.Dir() + "missing.dsp").empty());
}

}  // namespace
}  // namespace qm::gui
