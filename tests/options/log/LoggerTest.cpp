/*
 * Runs Logger against a writer in memory and checks the exact text and the number of flushes. The
 * writer is declared before the logger in these tests because the logger only refers to it and
 * flushes it once more when destroyed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "LogTestSupport.h"
#include "options/log/Logger.h"

namespace qm::options {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::StartsWith;

TEST(LoggerTest, LineFormat) {
    RecordingWriter writer;
    Logger logger(writer);
    logger.Log(Logger::kError, "a\n");
    EXPECT_THAT(writer.written, StartsWith(" Process : 0x"));
    EXPECT_THAT(writer.written, HasSubstr(" : Level :    LOG ERROR : Message : a"));
    EXPECT_THAT(writer.written, EndsWith("a\n"));
    EXPECT_THAT(writer.written,
                MatchesRegex(" Process : 0x[0-9a-f]{4,} : Thread : 0x[0-9a-f]{2,} : Time : "
                             " [0-2][0-9]:[0-5][0-9]:[0-6][0-9] ms:[0-9]{3} : Level : .*\n"));
    char pid[32];
    // The width of six includes "0x", so process 42 prints as 0x002a, while 70000 needs five
    // digits and prints as 0x11170.
    std::snprintf(pid, sizeof pid, "Process : %#06x :", static_cast<unsigned>(::getpid()));
    EXPECT_THAT(writer.written, HasSubstr(pid));
    EXPECT_EQ(writer.flushes, 1);
}

TEST(LoggerTest, LevelNames) {
    struct Case {
        int level;
        const char* text;
    };
    // Known names are padded on the left to twelve characters: "LOG ERROR" has nine and gets three
    // spaces after the separator. Numbers on either side of the known range share one text.
    const Case cases[] = {
        {0, " : Level :    LOG ERROR : "},
        {1, " : Level :  LOG WARNING : "},
        {2, " : Level :     LOG INFO : "},
        {3, " : Level :  LOG NOT IMPLEMENTED CATEGORY :  : "},
        {-1, " : Level :  LOG NOT IMPLEMENTED CATEGORY :  : "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        RecordingWriter writer;
        Logger logger(writer);
        // Messages above the maximum are dropped, so level 3 needs a limit of at least 3 to be
        // written.
        logger.SetMaxLevel(3);
        logger.Log(c.level, "m\n");
        EXPECT_THAT(writer.written, HasSubstr(c.text));
    }
}

TEST(LoggerTest, MaximumLevelTimeAndLineLimit) {
    RecordingWriter writer;
    Logger logger(writer);
    logger.SetMaxLevel(1);
    logger.Log(2, "dropped\n");
    EXPECT_EQ(writer.written, "");

    // Only the time value goes; its label stays, so the fields keep their order.
    logger.SetWithTime(false);
    logger.Log(1, "x\n");
    EXPECT_THAT(writer.written, HasSubstr(" : Time :  : Level : "));

    writer.written.clear();
    logger.Log(0, std::string(10000, 'z'));
    // The limit covers prefix and message together, and the cleared text makes the size that of
    // this one line.
    EXPECT_EQ(writer.written.size(), 8191u);
}

TEST(LoggerTest, WriteFlushesOnlyWhenAskedAndDestructionFlushes) {
    RecordingWriter writer;
    {
        Logger logger(writer);
        logger.SetFlushEach(false);
        logger.Write("raw");
        EXPECT_EQ(writer.flushes, 0);
        logger.SetFlushEach(true);
        logger.Write(" text");
        EXPECT_EQ(writer.flushes, 1);
    }
    EXPECT_EQ(writer.written, "raw text");
    // One flush from the second Write and one from the destructor. The first Write, with flushing
    // off, added none.
    EXPECT_EQ(writer.flushes, 2);
}

}  // namespace
}  // namespace qm::options
