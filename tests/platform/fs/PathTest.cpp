/*
 * Checks path handling that works on text alone, for both Windows and Unix spellings. Tables of
 * cases drive the splitting into drive, directory, name and extension, and the joining of a
 * relative path to a base folder; the removal of quotes is checked at the end.
 */
#include <gtest/gtest.h>

#include "platform/fs/Path.h"

namespace qm::platform {
namespace {

TEST(SplitPath, SplitsDriveDirectoryNameAndExtension) {
    struct Case {
        const char* path;
        const char* drive;
        const char* dir;
        const char* name;
        const char* ext;
    };
    // The four parts put together give the path back: the drive keeps its colon, the directory its
    // last separator and the extension its dot. Only the last dot of the file name counts, so
    // a.tar.gz splits into a.tar and .gz, and .hidden is all extension.
    const Case cases[] = {
        {"c:\\work\\app\\main.cpp", "c:", "\\work\\app\\", "main", ".cpp"},
        {"/home/me/src/a.tar.gz", "", "/home/me/src/", "a.tar", ".gz"},
        {"c:/mixed\\seps/x.h", "c:", "/mixed\\seps/", "x", ".h"},
        {"noext", "", "", "noext", ""},
        {"dir.d/file", "", "dir.d/", "file", ""},
        {".hidden", "", "", "", ".hidden"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        PathParts parts = SplitPath(c.path);
        EXPECT_EQ(parts.drive, c.drive);
        EXPECT_EQ(parts.dir, c.dir);
        EXPECT_EQ(parts.name, c.name);
        EXPECT_EQ(parts.ext, c.ext);
    }
    EXPECT_EQ(DirectoryOf("c:\\work\\app\\app.dsp"), "c:\\work\\app\\");
    // The dot in dir.x belongs to a folder and must not be taken for the start of an extension.
    EXPECT_EQ(PathExtension("..\\dir.x\\file"), "");
    EXPECT_EQ(PathExtension(".\\Util.CPP"), ".CPP");
}

TEST(FullPath, ResolvesAgainstTheBaseInItsSeparatorStyle) {
    struct Case {
        const char* path;
        const char* base;
        const char* expected;  // nullptr: cannot be formed
    };
    // The base decides the separator, so .\src\main.cpp below /home/me/ws/ comes out with slashes.
    // A path such as c:rel.c is taken from the base when the drives agree; for e: the base gives
    // no folder, so there is no result. Going up stops at the root: four steps up from /a/b/ still
    // give /x.c.
    const Case cases[] = {
        {".\\main.cpp", "c:\\work\\app\\", "c:\\work\\app\\main.cpp"},
        {"..\\Common\\Util.CPP", "c:\\work\\app\\", "c:\\work\\Common\\Util.CPP"},
        {"..\\My Lib\\a b.cpp", "c:\\work\\app\\", "c:\\work\\My Lib\\a b.cpp"},
        {"d:\\other\\x.c", "c:\\work\\", "d:\\other\\x.c"},
        {"\\root.c", "c:\\work\\", "c:\\root.c"},
        {"c:rel.c", "c:\\work\\", "c:\\work\\rel.c"},
        {"e:rel.c", "c:\\work\\", nullptr},
        {".\\src\\main.cpp", "/home/me/ws/", "/home/me/ws/src/main.cpp"},
        {"../../../../x.c", "/a/b/", "/x.c"},
        {"/abs/./y.h", "/ignored/", "/abs/y.h"},
        {"a//b\\\\c.cpp", "/base", "/base/a/b/c.cpp"},
        {"", "/base/", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::optional<std::string> full = FullPath(c.path, c.base);
        if (c.expected == nullptr) {
            EXPECT_FALSE(full.has_value());
        } else {
            // ASSERT leaves the test here, so an empty optional is not read below.
            ASSERT_TRUE(full.has_value());
            EXPECT_EQ(*full, c.expected);
        }
    }
    // An overlong path is refused, not cut short.
    EXPECT_FALSE(FullPath(std::string(9000, 'a'), "/base/").has_value());
}

TEST(Text, Unquotes) {
    EXPECT_EQ(Unquote("\"a b.cpp\""), "a b.cpp");
    EXPECT_EQ(Unquote("\"open.cpp"), "\"open.cpp");
    // A single quote character is both the first and the last one, yet it is no pair and must
    // stay.
    EXPECT_EQ(Unquote("\""), "\"");
}

}  // namespace
}  // namespace qm::platform
