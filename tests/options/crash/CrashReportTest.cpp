#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include "options/crash/CrashReport.h"
#include "platform/crash/LoadedModules.h"
#include "platform/crash/StackWalk.h"

namespace qm::options {
namespace {

using ::testing::HasSubstr;

class RecordingWriter : public LogWriter {
public:
    int Flush() override {
        ++flushes;
        return 0;
    }
    int Write(std::string_view text) override {
        written += text;
        ++writes;
        return 0;
    }
    int SetBufferSize(std::size_t) override { return 0; }
    std::string written;
    int writes = 0;
    int flushes = 0;
};

// libdw is never loaded in this program, so the report takes the plain
// stack, which walks the frames given here.
TEST(CrashReportTest, PlainReportInOrderWithAFrameChain) {
    platform::PrepareStackWalk();
    platform::PrepareModuleNames();
    std::uintptr_t chain[8] = {};
    // Frame 0 links to frame 4; frame 4 links downwards, which ends the walk.
    chain[0] = reinterpret_cast<std::uintptr_t>(&chain[4]);
    chain[1] = 0x5000;
    chain[4] = reinterpret_cast<std::uintptr_t>(&chain[0]);
    chain[5] = 0x6000;

    platform::FaultInfo fault;
    fault.code = 0xC0000005u;
    fault.name = "ACCESS_VIOLATION";
    fault.address = reinterpret_cast<std::uintptr_t>(&WriteCrashReport);
    fault.registers.ip = fault.address;
    fault.registers.bp = reinterpret_cast<std::uintptr_t>(&chain[0]);
    fault.registers.ax = 0x1122334455667788u;
    fault.registers.cs = 0x33;

    RecordingWriter writer;
    Logger logger(writer);
    WriteCrashReport(logger, fault, 10000);
    const std::string& text = writer.written;
    EXPECT_EQ(writer.flushes, writer.writes);  // every piece reaches the file at once

    const char* inOrder[] = {
        "\n-= EXCEPTION LOGGING OR APPLICATION FAULT PROCEDURE =-\n",
        "Exception code: C0000005 ACCESS_VIOLATION\n",
        "Fault address:  ",
        "\nRegisters:\nEAX:1122334455667788\nEBX:0000000000000000\n",
        "CS:EIP:0033:",
        "SS:ESP:0000:0000000000000000  EBP:",
        "DS:0000  ES:0000  FS:0000  GS:0000\nFlags:00000000\n",
        "\nCall stack:\nAddress   Frame     Logical addr  Module\n",
        "0000000000005000  ",
    };
    std::size_t at = 0;
    for (const char* piece : inOrder) {
        SCOPED_TRACE(piece);
        std::size_t found = text.find(piece, at);
        ASSERT_NE(found, std::string::npos) << text;
        at = found;
    }
    EXPECT_EQ(text.find("0000000000006000"), std::string::npos) << text;
    // The fault lies in this test program: a segment number and its path.
    EXPECT_THAT(text, HasSubstr("qm_options_crash_tests\n"));
    // An address in no module: zeros and no path.
    EXPECT_THAT(text, HasSubstr("0000000000005000  "));
    EXPECT_THAT(text, HasSubstr("  0000:0000000000000000 \n"));
}

}  // namespace
}  // namespace qm::options
