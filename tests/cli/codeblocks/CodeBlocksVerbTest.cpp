/*
 * Checks how the plugin gets into a Code::Blocks folder and out again, at two levels. The folder
 * tests collect the files of a build with PluginFiles::In and let a CodeBlocksFolder install and
 * uninstall them, using small text files in a temp folder. The verb tests call RunCodeBlocksVerb
 * in this process with string streams, and look at its exit code, its messages and the user's own
 * Code::Blocks folders.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "cli/codeblocks/CodeBlocksVerb.h"
#include "cli/codeblocks/PluginFolder.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace qm::cli {
namespace {

namespace fs = std::filesystem;

// Lays out a build folder with the three files an installation takes. Their contents are short
// words, so a test can tell by the bytes which file was copied where.
class PluginFolderTest : public ::testing::Test {
protected:
    PluginFolderTest() {
        dir_.Write("build/libquillmark-codeblocks.so", "plugin");
        dir_.Write("build/quillmark-codeblocks.zip", "archive");
        dir_.Write("build/codeblocks-seed.conf", "seed");
    }
    test::TempDir dir_;
};

TEST_F(PluginFolderTest, InstallsTheLibraryAndArchiveWhereCodeBlocksLooksAndSeedsOnlyANewFolder) {
    StatusOr<PluginFiles> files = PluginFiles::In(dir_.Path() / "build");
    ASSERT_TRUE(files) << files.status().Message();
    const CodeBlocksFolder folder = CodeBlocksFolder::UserData(dir_.Path() / "run");
    EXPECT_FALSE(folder.Installed());
    // With true the seed becomes default.conf, provided that the folder has none yet; the second
    // installation below passes true as well and leaves the existing file alone.
    ASSERT_TRUE(folder.Install(*files, true));
    EXPECT_TRUE(folder.Installed());
    EXPECT_EQ(
        test::ReadBytes(dir_.Path() / "run/share/codeblocks/plugins/libquillmark-codeblocks.so"),
        "plugin");
    EXPECT_EQ(test::ReadBytes(dir_.Path() / "run/share/codeblocks/quillmark-codeblocks.zip"),
              "archive");
    EXPECT_EQ(test::ReadBytes(dir_.Path() / "run/default.conf"), "seed");

    // A configuration that exists stays as Code::Blocks left it; a newer
    // plugin replaces the old one.
    dir_.Write("run/default.conf", "the user's layout");
    dir_.Write("build/libquillmark-codeblocks.so", "newer plugin");
    ASSERT_TRUE(folder.Install(*files, true));
    EXPECT_EQ(test::ReadBytes(dir_.Path() / "run/default.conf"), "the user's layout");
    EXPECT_EQ(
        test::ReadBytes(dir_.Path() / "run/share/codeblocks/plugins/libquillmark-codeblocks.so"),
        "newer plugin");

    // The status tells whether the removal worked, the value whether there was anything to remove:
    // true here, false on the second call, which is still no error.
    StatusOr<bool> removed = folder.Uninstall();
    ASSERT_TRUE(removed);
    EXPECT_TRUE(*removed);
    EXPECT_FALSE(folder.Installed());
    // The configuration belongs to the user by now, so taking the plugin out leaves it in place.
    EXPECT_EQ(test::ReadBytes(dir_.Path() / "run/default.conf"), "the user's layout");
    removed = folder.Uninstall();
    ASSERT_TRUE(removed);
    EXPECT_FALSE(*removed);
}

TEST_F(PluginFolderTest, ABuildWithoutThePluginSaysWhatIsMissing) {
    // The library and the seed are still there, so the message has to name the one file that is
    // gone.
    fs::remove(dir_.Path() / "build/quillmark-codeblocks.zip");
    StatusOr<PluginFiles> files = PluginFiles::In(dir_.Path() / "build");
    ASSERT_FALSE(files);
    EXPECT_NE(files.status().Message().find("quillmark-codeblocks.zip"), std::string::npos)
        << files.status().Message();
}

TEST_F(PluginFolderTest, TheUsersCodeBlocksFollowsTheXdgFolders) {
    const CodeBlocksFolder users = CodeBlocksFolder::Users();
    // The environment of the tests must set both XDG variables: getenv gives null for an unset
    // one, and a path cannot be built from null.
    EXPECT_EQ(users.config, fs::path(std::getenv("XDG_CONFIG_HOME")) / "codeblocks");
    EXPECT_EQ(users.data, fs::path(std::getenv("XDG_DATA_HOME")) / "codeblocks");
    EXPECT_EQ(users.plugins, fs::path(std::getenv("XDG_DATA_HOME")) / "codeblocks/plugins");
}

// Each wrong command line gives exit code 2, a message with the offending part and the usage text.
// The cases cover options that conflict, a workspace or --run beside an option that starts
// nothing, a second workspace, an option without its value and an unknown option.
TEST(CodeBlocksVerbTest, AWrongCommandLineIsTold) {
    const struct {
        std::vector<std::string> args;
        const char* told;
    } cases[] = {
        {{"--install", "--uninstall"}, "exclude each other"},
        {{"--install", "demo.dsw"}, "start nothing"},
        {{"--uninstall", "--run", "View"}, "start nothing"},
        {{"a.dsw", "b.dsw"}, "unexpected argument b.dsw"},
        {{"--run"}, "--run"},
        {{"--frobnicate"}, "--frobnicate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunCodeBlocksVerb(c.args, QM_CLI_BINARY, out, err), 2);
        EXPECT_NE(err.str().find(c.told), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("usage: quillmark codeblocks"), std::string::npos);
    }
}

// --install puts the plugin into the user's own Code::Blocks and registers
// the add-in; --uninstall takes the plugin out again. Nothing is started.
TEST(CodeBlocksVerbTest, InstallAndUninstallTheUsersPlugin) {
    const CodeBlocksFolder users = CodeBlocksFolder::Users();
    // The verb looks for the plugin beside the program it is given, so a build made without the
    // plugin skips the test and does not fail it.
    if (!fs::exists(fs::path(QM_CLI_BINARY).parent_path() / "libquillmark-codeblocks.so")) {
        GTEST_SKIP() << "this build has no Code::Blocks plugin";
    }
    test::TempDir dir;
    const std::string registry = (dir.Path() / "registry.reg").string();
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunCodeBlocksVerb({"--install", "--registry", registry}, QM_CLI_BINARY, out, err), 0)
        << err.str();
    EXPECT_TRUE(users.Installed());
    EXPECT_FALSE(fs::exists(users.config / "default.conf"));  // the user's own stays unseeded
    // The add-in's name in the file given by --registry shows that the registration went there.
    EXPECT_NE(test::ReadBytes(registry).find("Quillmark.DSAddIn.1"), std::string::npos);
    EXPECT_NE(out.str().find("installed the Quillmark plugin in " + users.plugins.string()),
              std::string::npos)
        << out.str();
    // The streams are not emptied between the two calls, so out still holds the installation's
    // text; the search below is for words of the removal.
    ASSERT_EQ(RunCodeBlocksVerb({"--uninstall"}, QM_CLI_BINARY, out, err), 0) << err.str();
    EXPECT_FALSE(users.Installed());
    EXPECT_NE(out.str().find("removed the Quillmark plugin"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace qm::cli
