/*
 * Checks that a chain of missing folders is made in one call, with the result given as an errno
 * value and 0 for success, and that the parent of a path is cut out as text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/fs/Directories.h"
#include "support/TempDir.h"

namespace qm::platform {
namespace {

TEST(MakeDirectories, MakesWhatIsMissingPrivatelyAndSaysWhyNot) {
    test::TempDir dir;
    const std::string deep = dir.Dir() + "a/b/c";
    EXPECT_EQ(MakeDirectories(deep), 0);
    struct stat info {};
    ASSERT_EQ(::stat(deep.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // A trailing slash and a folder that exists are both fine, so callers may repeat the call.
    EXPECT_EQ(MakeDirectories(deep + "/"), 0);  // there already
    EXPECT_EQ(MakeDirectories(""), 0);
    dir.Write("file", "x");
    EXPECT_EQ(MakeDirectories(dir.Dir() + "file/sub"), ENOTDIR);
    // One component of 5000 characters is far beyond what Linux file systems take as a name.
    EXPECT_EQ(MakeDirectories("/" + std::string(5000, 'x')), ENAMETOOLONG);
}

TEST(MakeDirectories, ParentFolderOfAPath) {
    EXPECT_EQ(ParentFolder("/home/me/quillmark.log"), "/home/me");
    // Directly below the root the slash itself is the folder, so it stays.
    EXPECT_EQ(ParentFolder("/quillmark.log"), "/");
    EXPECT_EQ(ParentFolder("relative/x.log"), "relative");
    EXPECT_EQ(ParentFolder("x.log"), "");
}

}  // namespace
}  // namespace qm::platform
