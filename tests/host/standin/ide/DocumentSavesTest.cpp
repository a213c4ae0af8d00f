#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "host/standin/ide/Application.h"
#include "platform/text/Encoding.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace qm::host::standin {
namespace {

using namespace platform;

// The address space the process has now, in bytes.
std::uint64_t AddressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// An add-in's whole-file conversion of a file three times the memory the
// process may still take: it streams, so it ends and writes every byte.
// (Holding the file, as a document once did, ends in std::bad_alloc.)
TEST(DocumentSaves, AFileBiggerThanTheMemoryLeftConvertsThroughABuffer) {
    constexpr std::uint64_t kHeadroom = 64ull << 20;
    test::TempDir dir;
    const std::string path = dir.Write("big.cpp", "    a\n").string();
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(3 * kHeadroom)), 0);
    auto ide = ComObject<IApplication>::Make<Application>();
    const pid_t child = test::ForkChild([&] {
        const rlimit limit{AddressSpaceInUse() + kHeadroom, AddressSpaceInUse() + kHeadroom};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) {
            return 2;
        }
        ComPtr<IDispatch> opened;
        if (FAILED(
                ide->DocumentList().Open(NarrowToUtf16(path), u"Auto", u"False", opened.Put()))) {
            return 3;
        }
        for (const char16_t* command : {u"SelectAll", u"SelectionTabify", u"FileSave"}) {
            if (FAILED(ide->ExecuteCommand(command))) {
                return 4;
            }
        }
        return ide->DocumentList().Active()->Modified() ? 5 : 0;
    });
    const int status = test::WaitChild(child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(static_cast<std::uint64_t>(st.st_size), 3 * kHeadroom - 3);  // 4 spaces to a tab
    char head[4] = {};
    std::ifstream(path, std::ios::binary).read(head, 3);
    EXPECT_EQ(std::string(head, 3), "\ta\n");
}

}  // namespace
}  // namespace qm::host::standin
