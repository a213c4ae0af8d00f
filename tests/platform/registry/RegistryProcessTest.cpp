/*
 * Checks the file-backed registry when several processes share it. Forked children write through a
 * key handle opened by the parent, and the parent then judges the result through the API or from
 * the file text. Children report by exit status, because an expectation that failed in a forked
 * process would not reach the parent's test result. The parent waits for each child before it
 * looks, so the outcome does not hang on timing.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "RegistryFixture.h"
#include "support/ChildProcess.h"

namespace qm::platform {
namespace {

using RegistryProcessTest = RegistryFixture;

TEST_F(RegistryProcessTest, ChangeByAnotherProcessIsSeenByTheNextCall) {
    RegKey key;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "P", 0, KEY_ALL_ACCESS, key.Put(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(SetText(key.Get(), "a", "parent"), ERROR_SUCCESS);
    EXPECT_EQ(QueryText(key.Get(), "a"), "parent");

    // "a" was just read here as "parent", so a cached copy that ignored the child's write would
    // still give the old text below.
    pid_t child = test::ForkChild([&] {
        return SetText(key.Get(), "a", "child") == ERROR_SUCCESS &&
                       SetText(key.Get(), "b", "new") == ERROR_SUCCESS
                   ? 0
                   : 1;
    });
    int status = test::WaitChild(child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(QueryText(key.Get(), "a"), "child");
    EXPECT_EQ(QueryText(key.Get(), "b"), "new");
}

TEST_F(RegistryProcessTest, ProcessesWritingAtOnceLoseNothing) {
    RegKey key;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "P", 0, KEY_ALL_ACCESS, key.Put(), nullptr),
              ERROR_SUCCESS);
    constexpr int kChildren = 4;
    constexpr int kValues = 40;
    std::vector<pid_t> children;
    for (int c = 0; c < kChildren; ++c) {
        children.push_back(test::ForkChild([&key, c] {
            for (int i = 0; i < kValues; ++i) {
                // Child number and index make the names distinct, c0v0 to c3v39, so 160 values
                // must survive. A writer that saved from a stale copy of the file would drop
                // another's entries.
                std::string name = "c" + std::to_string(c) + "v" + std::to_string(i);
                if (SetText(key.Get(), name.c_str(), name) != ERROR_SUCCESS) {
                    return 1;
                }
            }
            return 0;
        }));
    }
    for (pid_t child : children) {
        int status = test::WaitChild(child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::string text = FileText();
    for (int c = 0; c < kChildren; ++c) {
        for (int i = 0; i < kValues; ++i) {
            std::string name = "c" + std::to_string(c) + "v" + std::to_string(i);
            EXPECT_NE(text.find("\"" + name + "\"=\"" + name + "\""), std::string::npos) << name;
        }
    }
}

TEST_F(RegistryProcessTest, KilledWriterLeavesTheOldFileAndTheLockFree) {
    RegKey key;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "P", 0, KEY_ALL_ACCESS, key.Put(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(SetText(key.Get(), "kept", "yes"), ERROR_SUCCESS);
    // A writer that died between writing its temp file and renaming it.
    dir_.Write("registry.reg.tmp", "REGEDIT4\n[HKEY_CURRENT_USER\\P]\n\"kept\"=\"torn");
    const std::string before = FileText();

    // Two pipes order the processes: the child's byte on ready says that it has made its change,
    // and hold never gets a byte, so the child is still inside the batch when SIGKILL ends it
    // without running destructors.
    int ready[2];
    int hold[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(hold), 0);
    pid_t child = test::ForkChild([&] {
        RegistryBatch batch;  // holds the exclusive lock with a change pending
        SetText(key.Get(), "kept", "lost");
        char byte = 1;
        (void)!::write(ready[1], &byte, 1);
        (void)!::read(hold[0], &byte, 1);  // never returns: the parent kills us
        return 0;
    });
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::kill(child, SIGKILL);
    int status = test::WaitChild(child);
    EXPECT_TRUE(WIFSIGNALED(status));
    for (int fd : {ready[0], ready[1], hold[0], hold[1]}) {
        ::close(fd);
    }

    EXPECT_EQ(FileText(), before);
    EXPECT_EQ(QueryText(key.Get(), "kept"), "yes");
    // This write would block or fail if the dead child's lock were still held.
    ASSERT_EQ(SetText(key.Get(), "after", "1"), ERROR_SUCCESS);
    EXPECT_NE(FileText().find("\"after\"=\"1\""), std::string::npos);
}

}  // namespace
}  // namespace qm::platform
