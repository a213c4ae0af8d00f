/*
 * Compares a check for readable files with really opening them: for each path both must give the
 * same code and message. One check object is used for a whole list of paths, so whatever it keeps
 * from one folder must not spoil the answer for the next.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/fs/ReadableFileCheck.h"
#include "support/TempDir.h"

namespace qm::platform {
namespace {

// The check tells every file as opening it would: the same error, or none.
TEST(ReadableFileCheck, GivesWhatOpeningTheFileGives) {
    test::TempDir dir;
    dir.Write("src/a.cpp", "x");
    dir.Write("src/B.cpp", "x");
    dir.Write("other/c.cpp", "x");
    dir.Write("secret.cpp", "x");
    ::chmod((dir.Dir() + "secret.cpp").c_str(), 0);
    ASSERT_EQ(::mkfifo((dir.Dir() + "pipe.cpp").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.Dir() + "folder.cpp");
    std::filesystem::create_symlink(dir.Dir() + "src/a.cpp", dir.Dir() + "link.cpp");
    struct Case {
        std::string path;
        int error;
    };
    // Root can read a file of mode 0, so the expected result for secret.cpp depends on who runs
    // the test.
    const bool root = ::geteuid() == 0;
    // The order matters: the paths stay in src, move to other and come back, which would expose
    // answers carried over from the wrong folder.
    const Case cases[] = {
        {dir.Dir() + "src/a.cpp", 0},
        {dir.Dir() + "src/b.cpp", 0},  // found ignoring case, as the engine opens it
        {dir.Dir() + "SRC/A.CPP", 0},
        {dir.Dir() + "src/gone.cpp", ENOENT},
        {dir.Dir() + "other/c.cpp", 0},  // another folder
        {dir.Dir() + "src/a.cpp", 0},    // and back
        {dir.Dir() + "none/a.cpp", ENOENT},
        {dir.Dir() + "secret.cpp", root ? 0 : EACCES},
        {dir.Dir() + "pipe.cpp", ENODEV},
        {dir.Dir() + "folder.cpp", EISDIR},
        {dir.Dir() + "link.cpp", 0},
        {dir.Dir() + "src/a.cpp/x", ENOTDIR},
        {dir.Dir(), EISDIR},
    };
    ReadableFileCheck check;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Opening the file is the yardstick; its own code is compared with the table first, so a
        // mismatch shows which side went wrong.
        const Status opened = OpenRegularFile(c.path).status();
        EXPECT_EQ(opened.Code(), c.error);
        const Status checked = check.Check(c.path);
        EXPECT_EQ(checked.Code(), c.error);
        EXPECT_EQ(checked.ok(), c.error == 0);
        EXPECT_EQ(checked.Message(), opened.Message());
    }
}

TEST(ReadableFileCheck, TakesPathsWithoutAFolderFromTheCurrentOne) {
    test::TempDir dir;
    dir.Write("here.cpp", "x");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.Dir());
    ReadableFileCheck check;
    const int found = check.Check("here.cpp").Code();
    const int missing = check.Check("gone.cpp").Code();
    // The current folder belongs to the whole process, so it is restored before the expectations
    // and before the temporary folder goes away.
    std::filesystem::current_path(before);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(missing, ENOENT);
}

}  // namespace
}  // namespace qm::platform
