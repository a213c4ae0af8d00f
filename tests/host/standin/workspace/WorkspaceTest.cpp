/*
 * Loads workspaces from .dsw files, single .dsp files and plain folders made in a temporary
 * folder, and checks the projects, their paths and the active one. Loading and scanning give an
 * empty result and fill in the error text when they fail, while a readable file without project
 * lines is a valid workspace with no projects.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "host/standin/workspace/Workspace.h"
#include "support/TempDir.h"

namespace qm::host::standin {
namespace {

TEST(Workspace, ReadsTheProjectLinesOfADswInFileOrder) {
    test::TempDir dir;
    dir.Write("ws/all.dsw",
              "Microsoft Developer Studio Workspace File, Format Version 6.00\r\n"
              "Project: \"App\"=.\\App\\App.dsp - Package Owner=<4>\r\n"
              "Package=<5>\r\n"
              "Project: \"My Lib\"=\"..\\libs\\My Lib.dsp\" - Package Owner=<4>\r\n"
              "Project: \"Tool\"=tools/tool.dsp - Package Owner=<4>\r\n"
              "Project: broken line without equals\r\n");
    std::string error;
    auto workspace = Workspace::Load(dir.Dir() + "ws/all.dsw", error);
    ASSERT_TRUE(workspace) << error;
    // Six lines give three projects: the header, the package line and the project line without "="
    // are passed over without an error.
    ASSERT_EQ(workspace->Projects().size(), 3u);
    EXPECT_EQ(workspace->Projects()[0].name, "App");
    EXPECT_EQ(workspace->Projects()[0].path, dir.Dir() + "ws/App/App.dsp");
    EXPECT_EQ(workspace->Projects()[1].name, "My Lib");
    // Paths are relative to the folder of the .dsw, not to the current one. Backslashes become
    // slashes and ".." is resolved, so "..\libs" seen from "ws" is "libs" beside it. The quotes
    // around a path with a space are dropped.
    EXPECT_EQ(workspace->Projects()[1].path, dir.Dir() + "libs/My Lib.dsp");
    EXPECT_EQ(workspace->Projects()[2].path, dir.Dir() + "ws/tools/tool.dsp");

    // The first project is active until another is chosen. Names are matched without regard to
    // case, and an unknown name returns false and keeps the current choice.
    EXPECT_EQ(workspace->ActiveProject()->name, "App");
    EXPECT_TRUE(workspace->SetActiveProject("my lib"));
    EXPECT_EQ(workspace->ActiveProject()->name, "My Lib");
    EXPECT_FALSE(workspace->SetActiveProject("none"));
    EXPECT_EQ(workspace->ActiveProject()->name, "My Lib");
}

TEST(Workspace, ASingleDspIsAWorkspaceOfOneProject) {
    test::TempDir dir;
    dir.Write("App.DSP", "SOURCE=a.cpp\n");
    std::string error;
    // The extension is recognised in capitals, and the project takes its name from the file name
    // without it.
    auto workspace = Workspace::Load(dir.Dir() + "App.DSP", error);
    ASSERT_TRUE(workspace) << error;
    ASSERT_EQ(workspace->Projects().size(), 1u);
    EXPECT_EQ(workspace->Projects()[0].name, "App");
    EXPECT_EQ(workspace->Projects()[0].path, dir.Dir() + "App.DSP");
}

TEST(Workspace, ErrorsNameTheFileAndTheReason) {
    test::TempDir dir;
    std::string error;
    EXPECT_FALSE(Workspace::Load(dir.Dir() + "missing.dsw", error));
    EXPECT_EQ(error, dir.Dir() + "missing.dsw: No such file or directory");
    // A folder is a case of its own: POSIX lets it be opened for reading, and it is the read that
    // fails.
    EXPECT_FALSE(Workspace::Load(dir.Dir(), error));
    EXPECT_NE(error.find("Is a directory"), std::string::npos);
}

TEST(Workspace, AnEmptyOrJunkFileHasNoProjects) {
    test::TempDir dir;
    // The length is given because the text begins with a NUL, at which a plain C string would end.
    dir.Write("junk.dsw", std::string("\0\x01Project:\xff\n", 12));
    std::string error;
    auto workspace = Workspace::Load(dir.Dir() + "junk.dsw", error);
    ASSERT_TRUE(workspace);
    EXPECT_TRUE(workspace->Projects().empty());
    // Without projects there is no active one, so callers must check for null.
    EXPECT_EQ(workspace->ActiveProject(), nullptr);
}

TEST(Workspace, AFolderScanFollowsNoLinkToAFolderAtAnyDepth) {
    test::TempDir dir;
    dir.Write("tree/top.cpp", "x");
    dir.Write("tree/lib/a.cpp", "x");
    // This link and the next lead back into the tree, so following them would list the same files
    // again and again. The third lies outside the tree and serves as a starting folder below.
    std::filesystem::create_directory_symlink(".", dir.Path() / "tree/up");
    std::filesystem::create_directory_symlink("..", dir.Path() / "tree/lib/parent");
    std::filesystem::create_directory_symlink(dir.Path() / "tree/lib", dir.Path() / "libcopy");
    std::filesystem::create_symlink(dir.Path() / "tree/lib/a.cpp", dir.Path() / "tree/lib/b.cpp");
    std::string error;
    std::optional<Workspace> ws = Workspace::ScanDirectory(dir.Dir() + "tree", {".cpp"}, error);
    ASSERT_TRUE(ws) << error;
    // Each of the two folders with matching files becomes a project, the top folder first.
    ASSERT_EQ(ws->Projects().size(), 2u);
    EXPECT_EQ(ws->Projects()[0].sources, (std::vector<std::string>{dir.Dir() + "tree/top.cpp"}));
    EXPECT_EQ(ws->Projects()[1].name, "lib");
    // A linked file is a file; only linked folders are left out.
    EXPECT_EQ(ws->Projects()[1].sources, (std::vector<std::string>{dir.Dir() + "tree/lib/a.cpp",
                                                                   dir.Dir() + "tree/lib/b.cpp"}));
    // The folder asked for may itself be a link.
    ws = Workspace::ScanDirectory(dir.Dir() + "libcopy", {".cpp"}, error);
    ASSERT_TRUE(ws) << error;
    ASSERT_EQ(ws->Projects().size(), 1u);
    // The paths keep the name of the link they were reached by and are not resolved to "tree/lib".
    EXPECT_EQ(ws->Projects()[0].sources,
              (std::vector<std::string>{dir.Dir() + "libcopy/a.cpp", dir.Dir() + "libcopy/b.cpp"}));
}

}  // namespace
}  // namespace qm::host::standin
