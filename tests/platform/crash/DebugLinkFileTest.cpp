#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/crash/DebugLinkFile.h"
#include "platform/text/Crc32.h"
#include "support/TempDir.h"

namespace qm::platform {
namespace {

class DebugLinkFileTest : public ::testing::Test {
protected:
    // The debug file `path` (below the temp folder) holding `text`; the
    // CRC its module's link would carry.
    std::uint32_t WriteDebugFile(const std::string& path, const std::string& text) {
        dir_.Write(path, text);
        return Crc32(0, text.data(), text.size());
    }
    // The file found for lib/libx.so's link "libx.debug", or "" for none.
    std::string Found(std::uint32_t crc) {
        char found[4096] = "unset";
        const std::string root = dir_.Dir() + "root";
        const int fd = OpenDebugLinkFile((dir_.Dir() + "lib/libx.so").c_str(), "libx.debug", crc,
                                         root.c_str(), found, sizeof found);
        if (fd < 0) {
            return "";
        }
        char first = 0;
        // Opened at its start.
        EXPECT_EQ(::read(fd, &first, 1), 1);
        EXPECT_EQ(first, 'd');
        ::close(fd);
        return std::string(found).substr(dir_.Dir().size());
    }

    test::TempDir dir_;
};

TEST_F(DebugLinkFileTest, LooksBesideTheModuleInItsDebugFolderAndBelowTheDebugRoot) {
    dir_.Write("lib/libx.so", "module");
    const std::uint32_t below =
        WriteDebugFile("root" + dir_.Dir() + "lib/libx.debug", "debug below the root");
    const std::uint32_t inDebug = WriteDebugFile("lib/.debug/libx.debug", "debug in .debug");
    const std::uint32_t beside = WriteDebugFile("lib/libx.debug", "debug beside");
    // Each place is asked in turn; a file of another CRC is passed over.
    EXPECT_EQ(Found(beside), "lib/libx.debug");
    EXPECT_EQ(Found(inDebug), "lib/.debug/libx.debug");
    EXPECT_EQ(Found(below), "root" + dir_.Dir() + "lib/libx.debug");
    EXPECT_EQ(Found(beside ^ inDebug ^ below ^ 1), "");
}

TEST_F(DebugLinkFileTest, ALinkWithAFolderOrAModuleWithoutOneFindsNothing) {
    const std::uint32_t crc = WriteDebugFile("lib/libx.debug", "debug");
    char found[64];
    const std::string module = dir_.Dir() + "lib/libx.so";
    EXPECT_LT(
        OpenDebugLinkFile(module.c_str(), "../lib/libx.debug", crc, nullptr, found, sizeof found),
        0);
    EXPECT_LT(OpenDebugLinkFile("libx.so", "libx.debug", crc, nullptr, found, sizeof found), 0);
    EXPECT_LT(OpenDebugLinkFile(module.c_str(), "", crc, nullptr, found, sizeof found), 0);
    const int fd =
        OpenDebugLinkFile(module.c_str(), "libx.debug", crc, nullptr, found, sizeof found);
    EXPECT_GE(fd, 0);
    ::close(fd);
}

}  // namespace
}  // namespace qm::platform
