/*
 * Checks how a workspace comes about: read from a .dsw, read from a single .dsp, or built by
 * scanning a folder for sources. The cases set up a temp folder and compare the names, paths and
 * messages that come back; dir.Dir() ends in a slash, so expected paths are simply appended to it.
 * Load and ScanDirectory return a StatusOr, which is asserted before the projects are read. The
 * scan cases also cover links and a ScanFilter that refuses a folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "host/standin/workspace/Workspace.h"
#include "support/TempDir.h"

namespace qm::host::standin {
namespace {

TEST(Workspace, ReadsTheProjectLinesOfADswInFileOrder) {
    test::TempDir dir;
    // The three good lines differ in form: a bare path with backslashes, a quoted one with a space
    // that climbs out of ws, and a bare one with forward slashes. The last line has the prefix but
    // no equals sign; it must be passed over without failing the load.
    dir.Write("ws/all.dsw",
              "Microsoft Developer Studio Workspace File, Format Version 6.00\r\n"
              "Project: \"App\"=.\\App\\App.dsp - Package Owner=<4>\r\n"
              "Package=<5>\r\n"
              "Project: \"My Lib\"=\"..\\libs\\My Lib.dsp\" - Package Owner=<4>\r\n"
              "Project: \"Tool\"=tools/tool.dsp - Package Owner=<4>\r\n"
              "Project: broken line without equals\r\n");
    auto workspace = Workspace::Load(dir.Dir() + "ws/all.dsw");
    ASSERT_TRUE(workspace) << workspace.status().Message();
    ASSERT_EQ(workspace->Projects().size(), 3u);
    EXPECT_EQ(workspace->Projects()[0].name, "App");
    EXPECT_EQ(workspace->Projects()[0].path, dir.Dir() + "ws/App/App.dsp");
    EXPECT_EQ(workspace->Projects()[1].name, "My Lib");
    // Paths count from the folder of the .dsw, with backslashes turned and dot steps folded: ws/
    // and ..\libs\My Lib.dsp give libs/My Lib.dsp.
    EXPECT_EQ(workspace->Projects()[1].path, dir.Dir() + "libs/My Lib.dsp");
    EXPECT_EQ(workspace->Projects()[2].path, dir.Dir() + "ws/tools/tool.dsp");

    // Until one is chosen, the first project in the file is active.
    EXPECT_EQ(workspace->ActiveProject()->name, "App");
    // The lookup ignores case, and a name that is not found leaves the earlier choice in place.
    EXPECT_TRUE(workspace->SetActiveProject("my lib"));
    EXPECT_EQ(workspace->ActiveProject()->name, "My Lib");
    EXPECT_FALSE(workspace->SetActiveProject("none"));
    EXPECT_EQ(workspace->ActiveProject()->name, "My Lib");
}

TEST(Workspace, ASingleDspIsAWorkspaceOfOneProject) {
    test::TempDir dir;
    // The upper-case ending must still be recognised; it is cut from the name but kept in the
    // path.
    dir.Write("App.DSP", "SOURCE=a.cpp\n");
    auto workspace = Workspace::Load(dir.Dir() + "App.DSP");
    ASSERT_TRUE(workspace) << workspace.status().Message();
    ASSERT_EQ(workspace->Projects().size(), 1u);
    EXPECT_EQ(workspace->Projects()[0].name, "App");
    EXPECT_EQ(workspace->Projects()[0].path, dir.Dir() + "App.DSP");
}

TEST(Workspace, ErrorsNameTheFileAndTheReason) {
    test::TempDir dir;
    StatusOr<Workspace> missing = Workspace::Load(dir.Dir() + "missing.dsw");
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.status().Message(), dir.Dir() + "missing.dsw: No such file or directory");
    // On Linux a folder can be opened for reading and only the read fails, so checking the open
    // alone would miss this case.
    StatusOr<Workspace> folder = Workspace::Load(dir.Dir());
    EXPECT_FALSE(folder);
    EXPECT_NE(folder.status().Message().find("Is a directory"), std::string::npos);
    StatusOr<Workspace> scanned = Workspace::ScanDirectory(dir.Dir() + "missing", {".cpp"});
    EXPECT_FALSE(scanned);
    EXPECT_EQ(scanned.status().Message(), dir.Dir() + "missing: not a folder");
}

TEST(Workspace, AnEmptyOrJunkFileHasNoProjects) {
    test::TempDir dir;
    // The length is given because the text starts with a NUL: without it the string would end
    // there and the file would be empty.
    dir.Write("junk.dsw", std::string("\0\x01Project:\xff\n", 12));
    auto workspace = Workspace::Load(dir.Dir() + "junk.dsw");
    ASSERT_TRUE(workspace);
    EXPECT_TRUE(workspace->Projects().empty());
    EXPECT_EQ(workspace->ActiveProject(), nullptr);
}

TEST(Workspace, AFolderScanFollowsNoLinkToAFolderAtAnyDepth) {
    test::TempDir dir;
    dir.Write("tree/top.cpp", "x");
    dir.Write("tree/lib/a.cpp", "x");
    // Both links lead back to tree, so a scan that followed them would meet the same files again
    // under ever longer paths.
    std::filesystem::create_directory_symlink(".", dir.Path() / "tree/up");
    std::filesystem::create_directory_symlink("..", dir.Path() / "tree/lib/parent");
    std::filesystem::create_directory_symlink(dir.Path() / "tree/lib", dir.Path() / "libcopy");
    std::filesystem::create_symlink(dir.Path() / "tree/lib/a.cpp", dir.Path() / "tree/lib/b.cpp");
    StatusOr<Workspace> ws = Workspace::ScanDirectory(dir.Dir() + "tree", {".cpp"});
    ASSERT_TRUE(ws) << ws.status().Message();
    // Files directly in the scanned folder form one project, and the first-level folder lib forms
    // the next.
    ASSERT_EQ(ws->Projects().size(), 2u);
    EXPECT_EQ(ws->Projects()[0].sources, (std::vector<std::string>{dir.Dir() + "tree/top.cpp"}));
    EXPECT_EQ(ws->Projects()[1].name, "lib");
    // A linked file is a file; only linked folders are left out.
    EXPECT_EQ(ws->Projects()[1].sources, (std::vector<std::string>{dir.Dir() + "tree/lib/a.cpp",
                                                                   dir.Dir() + "tree/lib/b.cpp"}));
    // The folder asked for may itself be a link.
    ws = Workspace::ScanDirectory(dir.Dir() + "libcopy", {".cpp"});
    ASSERT_TRUE(ws) << ws.status().Message();
    ASSERT_EQ(ws->Projects().size(), 1u);
    // The paths keep the name the scan was given, libcopy, instead of the folder the link leads
    // to.
    EXPECT_EQ(ws->Projects()[0].sources,
              (std::vector<std::string>{dir.Dir() + "libcopy/a.cpp", dir.Dir() + "libcopy/b.cpp"}));
}

// Fails when asked to enter one folder, as an ignore file that cannot be
// read does.
class FailingFilter : public ScanFilter {
public:
    explicit FailingFilter(std::string failsAt) : failsAt_(std::move(failsAt)) {}
    bool Reads(std::string_view) const override { return false; }
    // The folder comes relative to the scanned root, with the root itself as the empty string, so
    // "" makes the scan fail at its first step.
    Status Enter(const std::string& folder, bool) override {
        return folder == failsAt_ ? Status::Error("cannot read " + folder + "/.ignore") : Status();
    }
    bool Skips(const std::string&, bool) override { return false; }

private:
    std::string failsAt_;
};

TEST(Workspace, AFilterThatCannotEnterAFolderEndsTheScanWithItsReason) {
    test::TempDir dir;
    dir.Write("tree/top.cpp", "x");
    dir.Write("tree/lib/a.cpp", "x");
    dir.Write("tree/lib/deep/b.cpp", "x");
    // At the top, a first-level folder and one below it.
    for (const char* folder : {"", "lib", "lib/deep"}) {
        SCOPED_TRACE(folder);
        FailingFilter filter(folder);
        StatusOr<Workspace> ws = Workspace::ScanDirectory(dir.Dir() + "tree", {".cpp"}, &filter);
        ASSERT_FALSE(ws);
        // The filter's own message holds only the relative folder, so the full path must be added
        // by the scan.
        EXPECT_NE(ws.status().Message().find(dir.Dir() + "tree"), std::string::npos)
            << ws.status().Message();
        EXPECT_NE(ws.status().Message().find(std::string("cannot read ") + folder + "/.ignore"),
                  std::string::npos)
            << ws.status().Message();
    }
    // No folder here is called "other", so the same filter lets the scan finish: the failures
    // above come from Enter alone.
    FailingFilter elsewhere("other");
    EXPECT_TRUE(Workspace::ScanDirectory(dir.Dir() + "tree", {".cpp"}, &elsewhere));
}

}  // namespace
}  // namespace qm::host::standin
