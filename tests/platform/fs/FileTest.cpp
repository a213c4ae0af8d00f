/*
 * Covers opening and reading of regular files: line ends, names in the wrong case, and the errors
 * for what cannot be opened. OpenRegularFile yields a descriptor and, if asked, the path as
 * spelled on disk; ReadTextFile reports the same refusal for a pipe. Statuses carry an errno as
 * code and a message without the path, and the tests pin both.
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
    // Just a CR directly before an LF is dropped. In "c\r\r\n" the first CR therefore stays and
    // the second goes, giving "c\r\n", and the CR at the very end stays as well.
    dir.Write("f.txt", "a\r\nb\rc\r\r\nend\r");
    StatusOr<std::string> text = ReadTextFile(dir.Dir() + "f.txt");
    ASSERT_TRUE(text) << text.status().Message();
    EXPECT_EQ(*text, std::string("a\nb\rc\r\nend\r"));
}

TEST(ReadTextFile, KeepsNulBytes) {
    test::TempDir dir;
    // The length is given because a plain literal would end at the NUL: five bytes go in, and four
    // come out once the CR is gone.
    dir.Write("bin", std::string("a\0b\r\n", 5));
    StatusOr<std::string> text = ReadTextFile(dir.Dir() + "bin");
    ASSERT_TRUE(text) << text.status().Message();
    EXPECT_EQ(*text, std::string("a\0b\n", 4));
}

TEST(OpenRegularFile, FallsBackToCaseInsensitiveMatchPerComponent) {
    test::TempDir dir;
    dir.Write("Src/Sub Dir/Util.CPP", "x");
    std::string resolved;
    StatusOr<UniqueFd> fd = OpenRegularFile(dir.Dir() + "src/sub dir/util.cpp", &resolved);
    ASSERT_TRUE(fd) << fd.status().Message();
    EXPECT_EQ(resolved, dir.Dir() + "Src/Sub Dir/Util.CPP");
    // A second file in the same (cached) directory.
    dir.Write("Src/Sub Dir/Other.h", "y");
    // Other.h was made after the first lookup had already searched this folder, so a remembered
    // listing must not hide new files.
    EXPECT_TRUE(OpenRegularFile(dir.Dir() + "SRC/SUB DIR/other.H", &resolved));
    EXPECT_EQ(resolved, dir.Dir() + "Src/Sub Dir/Other.h");
    StatusOr<UniqueFd> none = OpenRegularFile(dir.Dir() + "src/sub dir/none.cpp");
    EXPECT_FALSE(none);
    // When the search ignoring case finds nothing either, the error is still the plain ENOENT.
    EXPECT_EQ(none.status().Code(), ENOENT);
}

TEST(OpenRegularFile, RefusesWhatIsNoRegularFileWithoutBlocking) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "folder.cpp");
    ASSERT_EQ(::mkfifo((dir.Dir() + "pipe.cpp").c_str(), 0600), 0);
    std::filesystem::create_symlink("loop2.cpp", dir.Path() / "loop1.cpp");
    std::filesystem::create_symlink("loop1.cpp", dir.Path() / "loop2.cpp");
    struct Case {
        const char* name;
        int error;
    };
    // The two links point at each other, hence ELOOP. The pipe has no writer, so a plain blocking
    // open for reading would hang the test instead of giving ENODEV.
    const Case cases[] = {{"folder.cpp", EISDIR}, {"pipe.cpp", ENODEV}, {"loop1.cpp", ELOOP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusOr<UniqueFd> fd = OpenRegularFile(dir.Dir() + c.name);
        EXPECT_FALSE(fd);
        EXPECT_EQ(fd.status().Code(), c.error);
    }
}

TEST(OpenRegularFile, NamesARefusedPipeOrDeviceAsNoRegularFile) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "folder.cpp");
    ASSERT_EQ(::mkfifo((dir.Dir() + "pipe.cpp").c_str(), 0600), 0);
    EXPECT_EQ(OpenRegularFile(dir.Dir() + "pipe.cpp").status().Message(), "not a regular file");
    EXPECT_EQ(OpenRegularFile(dir.Dir() + "none.cpp").status().Message(),
              "No such file or directory");
    EXPECT_EQ(OpenRegularFile(dir.Dir() + "folder.cpp").status().Message(), "Is a directory");
    // ENODEV gets its own text, as the system's wording speaks of a device, while the code stays
    // ENODEV for callers that test it. Other errors keep the system's text, as EACCES shows.
    EXPECT_EQ(OpenFailure(ENODEV).Message(), "not a regular file");
    EXPECT_EQ(OpenFailure(ENODEV).Code(), ENODEV);
    EXPECT_EQ(OpenFailure(EACCES).Message(), "Permission denied");
    // The path is the caller's to add.
    EXPECT_EQ(ReadTextFile(dir.Dir() + "pipe.cpp").status().Message(), "not a regular file");
}

TEST(OpenRegularFile, ReportsUnreadableFiles) {
    if (::geteuid() == 0) {
        // Mode 0 does not stop root from reading, so the expected EACCES would never come.
        GTEST_SKIP() << "root reads every file";
    }
    test::TempDir dir;
    dir.Write("secret.cpp", "x");
    ::chmod((dir.Dir() + "secret.cpp").c_str(), 0);
    StatusOr<UniqueFd> fd = OpenRegularFile(dir.Dir() + "secret.cpp");
    EXPECT_FALSE(fd);
    EXPECT_EQ(fd.status().Code(), EACCES);
}

}  // namespace
}  // namespace qm::platform
