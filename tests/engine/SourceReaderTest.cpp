// A source read and scanned a window at a time against the same text
// scanned whole: files larger than a window, with what a window's edge can
// cut (a CR LF pair, a line longer than a window, a block comment, a run
// of comment lines after a finding), and reads that fail.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "engine/CSourceScanner.h"
#include "engine/ScanBuffers.h"
#include "engine/SourceReader.h"
#include "engine/SourceText.h"
#include "platform/fs/File.h"
#include "support/TempDir.h"

namespace qm::engine {
namespace {

const std::vector<std::string> kKeywords = {"// NOTE: ", "NOTE", "// "};

using Lines = std::vector<std::pair<std::int32_t, std::string>>;

Lines LinesOf(const CSourceScanner& scanner, const std::string& keyword) {
    Lines lines;
    const CKeywordResults& results = scanner.Entries().at(keyword);
    for (const LineTextMap::Entry& entry : results.Entries()) {
        lines.emplace_back(entry.line, std::string(results.TextOf(entry)));
    }
    return lines;
}

// Text with `pad` bytes before a mix of every kind of line; `eol` ends lines.
std::string Mixed(std::size_t pad, const std::string& eol, std::mt19937& random) {
    std::string text(pad, 'p');
    text += eol;
    std::uniform_int_distribution<int> kind(0, 9);
    while (text.size() < 3 * SourceReader::kWindowBytes) {
        switch (kind(random)) {
            case 0:
                text += "// NOTE: a finding" + eol + "// its continuation" + eol;
                break;
            case 1:
                text += "/* a block" + eol + "   NOTE inside" + eol + " ends */ x" + eol;
                break;
            case 2:
                text += std::string(kReadLimit + 17, 'y') + "// NOTE: far in" + eol;
                break;
            case 3:
                text += std::string(1, '\0') + "// NOTE: after a NUL" + eol;
                break;
            default:
                text += "int x = 1; // a remark" + eol;
                break;
        }
    }
    return text;
}

TEST(SourceReader, WindowsGiveWhatTheWholeTextGives) {
    test::TempDir dir;
    std::mt19937 random(7);
    struct Case {
        const char* name;
        std::string content;
    };
    std::vector<Case> cases;
    // CR LF files whose pairs fall on each side of a window's edge.
    for (std::size_t pad : {0, 1, 2, 3}) {
        cases.push_back({"crlf", Mixed(SourceReader::kWindowBytes - 40 + pad, "\r\n", random)});
    }
    cases.push_back({"lf", Mixed(100, "\n", random)});
    // One line over several windows, a keyword in a read of each.
    std::string longLine = "// NOTE: first\n/* open";
    while (longLine.size() < 3 * SourceReader::kWindowBytes) {
        longLine += std::string(5000, 'z') + "NOTE // NOTE: piece */ /* ";
    }
    longLine += "\n// after\n";
    cases.push_back({"long line", longLine});
    // A block comment and a comment run that go on over a window's edge.
    std::string block = "// NOTE: runs\n";
    while (block.size() < SourceReader::kWindowBytes + 5000) {
        block += "// run\n";
    }
    block += "/*\n";
    while (block.size() < 2 * SourceReader::kWindowBytes + 5000) {
        block += " inside\n";
    }
    block += "*/\n";
    cases.push_back({"runs", block});

    ScanBuffers buffers;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto path = dir.Write("f.cpp", c.content);
        CSourceScanner windowed(path.string(), kKeywords);
        const std::int32_t matches = windowed.Run(buffers);
        ASSERT_TRUE(windowed.Readable());

        SourceText whole;
        ASSERT_TRUE(whole.Load(path.string()));
        CSourceScanner once(path.string(), kKeywords);
        EXPECT_EQ(matches, once.ScanText(whole));
        for (const std::string& keyword : kKeywords) {
            EXPECT_EQ(LinesOf(windowed, keyword), LinesOf(once, keyword)) << keyword;
            EXPECT_EQ(windowed.Entries().at(keyword).Count(), once.Entries().at(keyword).Count());
        }
        EXPECT_FALSE(LinesOf(windowed, "// NOTE: ").empty());
    }
}

TEST(SourceReader, AFailingReadMakesTheFileUnreadable) {
    // Opens as a regular file and fails its first read with EIO.
    CSourceScanner scanner("/proc/self/mem", kKeywords);
    EXPECT_EQ(scanner.Run(), 0);
    EXPECT_FALSE(scanner.Readable());
    EXPECT_EQ(scanner.OpenError(), EIO);
    EXPECT_TRUE(scanner.Entries().empty());
}

TEST(SourceReader, AFileThatGrowsAfterItOpenedIsReadToItsEnd) {
    // The reader ends at the size the open found only when a read brings it
    // exactly there; a file that grew past it is read until a read gives 0.
    test::TempDir dir;
    const std::string path = dir.Write("grows.cpp", "// NOTE: first\n").string();
    SourceReader reader;
    ASSERT_TRUE(reader.Open(path));
    const std::string more = std::string(2 * SourceReader::kWindowBytes, 'x') + "\n// NOTE: last\n";
    {
        platform::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
        ASSERT_TRUE(fd);
        ASSERT_EQ(::write(fd.Get(), more.data(), more.size()), static_cast<ssize_t>(more.size()));
    }
    std::string read;
    SourceText window;
    while (reader.Next(window)) {
        read += window.Content();
    }
    EXPECT_EQ(reader.Error(), 0);
    EXPECT_EQ(read, "// NOTE: first\n" + more);
}

TEST(SourceReader, ReadsAFilePastTwoGigabytesToItsEndInBoundedMemory) {
    // Sparse: a finding at the start, 2.2 GB of NUL bytes, a finding at the end.
    test::TempDir dir;
    const std::string path = dir.Write("big.cpp", "// NOTE: start\n").string();
    constexpr off_t kSize = 2'200'000'000;
    {
        platform::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
        ASSERT_TRUE(fd);
        const std::string tail = "\n// NOTE: end\n";
        ASSERT_EQ(::pwrite(fd.Get(), tail.data(), tail.size(), kSize),
                  static_cast<ssize_t>(tail.size()));
    }
    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    CSourceScanner scanner(path, kKeywords);
    EXPECT_EQ(scanner.Run(), 6);  // each finding is a "NOTE" and a "// " line too
    ASSERT_TRUE(scanner.Readable());
    EXPECT_EQ(LinesOf(scanner, "// NOTE: "), (Lines{{1, "start\n"}, {3, "end\n"}}));
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    // The peak may grow by the window, never by the file (kilobytes).
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024);
}

}  // namespace
}  // namespace qm::engine
