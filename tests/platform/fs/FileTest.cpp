/*
 * Covers opening and reading source files: line ends are turned to LF, names are found in spite of
 * wrong case, and things that are not regular files are refused with a telling errno value. Each
 * test builds its files in its own temp folder and checks both the result and the error code.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fs/File.h"
#include "support/TempDir.h"

namespace qm::platform {
namespace {

TEST(ReadTextFile, ReadsCrLfAsLfAndKeepsLoneCarriageReturns) {
    test::TempDir dir;
    // Only a CR directly before an LF goes. In c\r\r\n the second CR is dropped and the first
    // stays, which gives c\r\n, and the CR at the very end has no LF after it and stays too.
    dir.Write("f.txt", "a\r\nb\rc\r\r\nend\r");
    std::string text;
    int error = 0;
    ASSERT_TRUE(ReadTextFile(dir.Dir() + "f.txt", text, error));
    EXPECT_EQ(text, std::string("a\nb\rc\r\nend\r"));
}

TEST(ReadTextFile, KeepsNulBytes) {
    test::TempDir dir;
    // The length is given because a string made from a plain literal would stop at the NUL. Five
    // bytes go in and four come out, since the CR is dropped.
    dir.Write("bin", std::string("a\0b\r\n", 5));
    std::string text;
    int error = 0;
    ASSERT_TRUE(ReadTextFile(dir.Dir() + "bin", text, error));
    EXPECT_EQ(text, std::string("a\0b\n", 4));
}

TEST(OpenRegularFile, FallsBackToCaseInsensitiveMatchPerComponent) {
    test::TempDir dir;
    dir.Write("Src/Sub Dir/Util.CPP", "x");
    std::string resolved;
    int error = 0;
    // Folders and file name all differ in case from the disk; `resolved` must bring back the
    // spelling on disk.
    UniqueFd fd = OpenRegularFile(dir.Dir() + "src/sub dir/util.cpp", error, &resolved);
    ASSERT_TRUE(fd) << error;
    EXPECT_EQ(resolved, dir.Dir() + "Src/Sub Dir/Util.CPP");
    // A second file in the same (cached) directory.
    dir.Write("Src/Sub Dir/Other.h", "y");
    // Other.h was written after the first lookup in this folder, so a remembered listing that is
    // not renewed would miss it.
    EXPECT_TRUE(OpenRegularFile(dir.Dir() + "SRC/SUB DIR/other.H", error, &resolved));
    EXPECT_EQ(resolved, dir.Dir() + "Src/Sub Dir/Other.h");
    EXPECT_FALSE(OpenRegularFile(dir.Dir() + "src/sub dir/none.cpp", error));
    EXPECT_EQ(error, ENOENT);
}

TEST(OpenRegularFile, RefusesWhatIsNoRegularFileWithoutBlocking) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "folder.cpp");
    // Nobody writes to this pipe, so a plain blocking open for reading would hang the test here.
    ASSERT_EQ(::mkfifo((dir.Dir() + "pipe.cpp").c_str(), 0600), 0);
    // The two links point at each other, so following either one never ends at a file.
    std::filesystem::create_symlink("loop2.cpp", dir.Path() / "loop1.cpp");
    std::filesystem::create_symlink("loop1.cpp", dir.Path() / "loop2.cpp");
    int error = 0;
    EXPECT_FALSE(OpenRegularFile(dir.Dir() + "folder.cpp", error));
    EXPECT_EQ(error, EISDIR);
    EXPECT_FALSE(OpenRegularFile(dir.Dir() + "pipe.cpp", error));
    EXPECT_EQ(error, ENODEV);
    EXPECT_FALSE(OpenRegularFile(dir.Dir() + "loop1.cpp", error));
    EXPECT_EQ(error, ELOOP);
}

TEST(OpenErrorText, NamesARefusedPipeOrDeviceAsNoRegularFile) {
    // The system's own words for ENODEV speak of a device, which would mislead for a pipe, so this
    // code has its own text.
    EXPECT_EQ(OpenErrorText(ENODEV), "not a regular file");
    EXPECT_EQ(OpenErrorText(ENOENT), "No such file or directory");
    EXPECT_EQ(OpenErrorText(EISDIR), "Is a directory");
}

TEST(OpenRegularFile, ReportsUnreadableFiles) {
    // Root is not held back by permission bits, so the open below would succeed.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    test::TempDir dir;
    dir.Write("secret.cpp", "x");
    ::chmod((dir.Dir() + "secret.cpp").c_str(), 0);
    int error = 0;
    EXPECT_FALSE(OpenRegularFile(dir.Dir() + "secret.cpp", error));
    EXPECT_EQ(error, EACCES);
}

}  // namespace
}  // namespace qm::platform
