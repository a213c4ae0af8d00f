/*
 * Writes small project files and checks which source paths CProjectReader collects from them,
 * keyed by line number. A reader is given a path with SetPath, then Run reads the file and Entries
 * and Count hold the result until the next Run.
 */
#include <gtest/gtest.h>

#include "engine/CProjectReader.h"
#include "platform/fs/Path.h"
#include "support/TempDir.h"

namespace qm::engine {
namespace {

// Entries belong to the latest Run, so the order of these calls matters.
std::map<std::int32_t, std::string> Read(CProjectReader& reader, const std::string& path) {
    reader.SetPath(path);
    reader.Run();
    return reader.Entries();
}

TEST(ProjectReader, CollectsSourceLinesAsLowerCaseFullPaths) {
    test::TempDir dir;
    const std::string ws = dir.Dir();
    std::string dsp;
    // Eleven filler lines put the first SOURCE line at number 12.
    for (int i = 1; i < 12; ++i) {
        dsp += "# filler\r\n";
    }
    dsp += "SOURCE=.\\main.cpp\r\n";                // 12
    dsp += "SOURCE=..\\Common\\Util.CPP\r\n";       // 13
    dsp += "SOURCE=.\\res\\app.rc\r\n";             // 14: not a source
    dsp += "SOURCE=.\\app.def\r\n";                 // 15
    dsp += "SOURCE=\"..\\My Lib\\a b.cpp\"\r\n";    // 16
    dsp += "# Begin Source File SOURCE=x.HXX\r\n";  // 17: anywhere in the line
    dsp += "source=lower.cpp\r\n";                  // 18: the marker is case-sensitive
    dsp += "SOURCE=.\\main.cpp";                    // 19: twice, no final newline
    dir.Write("App/App.dsp", dsp);

    CProjectReader reader;
    auto entries = Read(reader, ws + "App/App.dsp");
    const std::string app = platform::AsciiLower(ws) + "app/";
    // The key is the line number, so main.cpp appears twice, at 12 and 19, and Count is 5. Going
    // up from App/, "..\Common\Util.CPP" becomes common/util.cpp beside app/.
    std::map<std::int32_t, std::string> expected = {
        {12, app + "main.cpp"},
        {13, platform::AsciiLower(ws) + "common/util.cpp"},
        {16, platform::AsciiLower(ws) + "my lib/a b.cpp"},
        {17, app + "x.hxx"},
        {19, app + "main.cpp"},
    };
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(reader.Count(), 5);
    // Unlike the entries, the directory keeps its upper and lower case.
    EXPECT_EQ(reader.ProjectDirectory(), ws + "App/");
}

TEST(ProjectReader, AMissingOrEmptyProjectGivesNothing) {
    test::TempDir dir;
    dir.Write("full.dsp", "SOURCE=a.cpp\n");
    dir.Write("none.dsp", "# no sources\n");
    // The length 18 is given because the text begins with a zero byte, where a plain C string
    // would end.
    dir.Write("junk.dsp", std::string("\0\xff\xfe SOURCE\0=x.cpp\n", 18) + std::string(20000, 'x'));
    CProjectReader reader;
    ASSERT_EQ(Read(reader, dir.Dir() + "full.dsp").size(), 1u);
    // A second Run replaces the entries instead of adding to them.
    EXPECT_EQ(reader.Run(), 1);
    for (const char* name : {"missing.dsp", "none.dsp", "junk.dsp"}) {
        SCOPED_TRACE(name);
        // The same reader still holds the entry from full.dsp, so a failed or fruitless Run must
        // clear it.
        reader.SetPath(dir.Dir() + name);
        EXPECT_EQ(reader.Run(), 0);
        EXPECT_TRUE(reader.Entries().empty());
        EXPECT_EQ(reader.Count(), 0);
    }
}

TEST(ProjectReader, LeavesTheCurrentDirectoryAlone) {
    test::TempDir dir;
    dir.Write("sub/p.dsp", "SOURCE=.\\a.cpp\n");
    const std::string before = platform::CurrentDirectory();
    {
        CProjectReader reader;
        auto entries = Read(reader, dir.Dir() + "sub/p.dsp");
        EXPECT_EQ(entries.at(1), platform::AsciiLower(dir.Dir()) + "sub/a.cpp");
        EXPECT_EQ(platform::CurrentDirectory(), before);
    }
    EXPECT_EQ(platform::CurrentDirectory(), before);
}

}  // namespace
}  // namespace qm::engine
