/*
 * Checks the file-backed log writer against real files in a temporary directory. The tests read
 * the log back while the writer or logger is still alive, so a comparison shows what has left the
 * buffer at that moment. Others cover how an existing log is continued, how a failed open is
 * reported and how the environment picks the default path.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "LogTestSupport.h"
#include "options/log/FileLogWriter.h"
#include "options/log/LogLocation.h"
#include "options/log/Logger.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace qm::options {
namespace {

class FileLogWriterTest : public ::testing::Test {
protected:
    std::string Path() const { return dir_.Dir() + "quillmark.log"; }
    // A writer on Path(); a failure to open fails the test.
    std::unique_ptr<FileLogWriter> Opened(std::size_t capacity) const {
        // On failure the caller gets null, so a test has to check the pointer before using it.
        auto writer = FileLogWriter::Create(Path(), capacity);
        EXPECT_TRUE(writer.ok()) << writer.status().Message();
        return writer.ok() ? std::move(writer).value() : nullptr;
    }
    test::TempDir dir_;
};

TEST_F(FileLogWriterTest, BuffersSmallTextAndWritesLargeTextDirectly) {
    std::unique_ptr<FileLogWriter> opened = Opened(16);
    ASSERT_TRUE(opened);
    FileLogWriter& writer = *opened;
    writer.Write("0123456789");
    EXPECT_EQ(test::ReadBytes(Path()), "");  // still in the buffer
    writer.Write("abcde");                   // 15 bytes: below the capacity
    EXPECT_EQ(test::ReadBytes(Path()), "");
    writer.Write("X");  // would fill the buffer: flush, then straight out
    EXPECT_EQ(test::ReadBytes(Path()), "0123456789abcdeX");
    writer.Write(std::string(16, 'L'));  // as long as the buffer
    EXPECT_EQ(test::ReadBytes(Path()), "0123456789abcdeX" + std::string(16, 'L'));

    writer.Write("tail");
    writer.SetBufferSize(4);  // flushes first
    // The first 32 bytes are the 16 of "0123456789abcdeX" and the 16 L's, so offset 32 is where
    // "tail" must start.
    EXPECT_EQ(test::ReadBytes(Path()).substr(32), "tail");

    struct stat st {};
    ASSERT_EQ(::stat(Path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FileLogWriterTest, DestroyingTheLoggerPutsBufferedTextIntoTheFile) {
    {
        Logger logger(Opened(8192));
        // With flushing per write off, 9 bytes stay in the 8192-byte buffer until the inner scope
        // ends and destroys the logger.
        logger.SetFlushEach(false);
        logger.Write("buffered\n");
        EXPECT_EQ(test::ReadBytes(Path()), "");
    }
    EXPECT_EQ(test::ReadBytes(Path()), "buffered\n");
}

TEST_F(FileLogWriterTest, ANewLogContinuesAtTheEnd) {
    // The old text is longer than the new, so both truncating and overwriting from the start would
    // show up in the comparison.
    dir_.Write("quillmark.log", "an earlier, longer report\n");
    {
        Logger logger(Opened(8192));
        logger.Write("new\n");
    }
    EXPECT_EQ(test::ReadBytes(Path()), "an earlier, longer report\nnew\n");
}

TEST_F(FileLogWriterTest, UnopenableFileFailsWithItsText) {
    auto writer = FileLogWriter::Create(dir_.Dir() + "missing/folder/x.log", 8192);
    ASSERT_FALSE(writer.ok()) << "no error";
    // rfind with position 0 can match at the very start alone, which makes this a prefix test.
    EXPECT_EQ(writer.status().Message().rfind("Error Opening file: ", 0), 0u)
        << writer.status().Message();
    EXPECT_EQ(writer.status().Code(), ENOENT);
    // The OpenLater form creates no file until Open is called.
    FileLogWriter later(Path(), 64, FileLogWriter::OpenLater{});
    EXPECT_FALSE(later.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(Path()));
    EXPECT_TRUE(later.Open());
}

TEST_F(FileLogWriterTest, DefaultLocationFollowsTheEnvironment) {
    ::setenv("XDG_STATE_HOME", (dir_.Dir() + "state").c_str(), 1);
    ::unsetenv("QUILLMARK_LOG");
    EXPECT_EQ(DefaultLogPath(), dir_.Dir() + "state/quillmark/quillmark.log");
    auto logger = CreateDefaultLogger();
    ASSERT_NE(logger, nullptr);
    logger->Log(Logger::kInfo, "hello\n");
    EXPECT_NE(test::ReadBytes(dir_.Dir() + "state/quillmark/quillmark.log").find("hello"),
              std::string::npos);
    ::setenv("QUILLMARK_LOG", Path().c_str(), 1);
    // XDG_STATE_HOME is still set here, so QUILLMARK_LOG takes precedence over it.
    EXPECT_EQ(DefaultLogPath(), Path());
    ::unsetenv("QUILLMARK_LOG");
    ::unsetenv("XDG_STATE_HOME");
}

}  // namespace
}  // namespace qm::options
