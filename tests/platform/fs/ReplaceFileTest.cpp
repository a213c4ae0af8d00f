/*
 * Checks that replacing a file gives it the new text without touching anything else. ReplaceFile
 * hands a descriptor to a callback that writes the content, and the callback's status decides
 * whether the old file gives way. Each test starts from a fresh Layout: a tree with the file to
 * replace, and an outside folder with a victim file that must keep its text. The large table
 * plants links, pipes and modes in the tree, replaces the target and then looks at both folders.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/fs/File.h"
#include "platform/fs/ReplaceFile.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace qm::platform {
namespace {

namespace fs = std::filesystem;

Status WriteText(int fd, const std::string& text) {
    // errno is read right after the failed write, before another call can change it.
    return WriteAll(fd, text) ? Status() : Status::FromErrno(errno, "write");
}

// Mode 0600 is for a file that does not exist yet; an existing file keeps its own mode, as the
// table shows for 0640.
Status Replace(const fs::path& file, const std::string& text, bool refuseHardLinks = false) {
    return ReplaceFile(
        file.string(), [&text](int fd) { return WriteText(fd, text); },
        ReplaceOptions{0600, refuseHardLinks});
}

// The folder pair each test starts from. The constructor writes into dir, which is fully made by
// then because members are built before the constructor's body runs.
struct Layout {
    test::TempDir dir;
    fs::path tree() const { return dir.Path() / "tree"; }
    fs::path outside() const { return dir.Path() / "outside"; }
    Layout() {
        fs::create_directories(tree());
        fs::create_directories(outside());
        dir.Write("tree/a.cpp", "old a\n");
        dir.Write("outside/victim.txt", "victim\n");
    }
};

TEST(ReplaceFile, NeverWritesThroughWhatWasPlantedAndKeepsWhatTheFileWas) {
    struct Case {
        const char* name;
        std::function<void(const Layout&)> plant;
        // A plain function pointer is enough here, because the lambdas given for it capture
        // nothing.
        fs::path (*target)(const Layout&);
        bool refuseHardLinks;
        const char* refusal;  // null: replaced
        std::function<void(const Layout&)> check;
    };
    const auto a = [](const Layout& l) { return l.tree() / "a.cpp"; };
    const Case cases[] = {
        {"hard links at the old temporary names",
         [](const Layout& l) {
             // Both names are extra links to the victim. Opening either one for writing would
             // change the victim's text; the count of 3 afterwards, its own name plus these two,
             // shows that neither was removed or replaced.
             fs::create_hard_link(l.outside() / "victim.txt", l.tree() / "a.cpp.qmsave");
             fs::create_hard_link(l.outside() / "victim.txt", l.tree() / "a.cpp.tmp");
         },
         a, false, nullptr,
         [](const Layout& l) { EXPECT_EQ(fs::hard_link_count(l.outside() / "victim.txt"), 3u); }},
        {"a link to a file at the old temporary name",
         [](const Layout& l) {
             fs::create_symlink(l.outside() / "victim.txt", l.tree() / "a.cpp.qmsave");
         },
         a, false, nullptr, [](const Layout&) {}},
        {"a file link: its target is written, the link stays",
         [](const Layout& l) {
             l.dir.Write("tree/real.cpp", "old real\n");
             // The link's target is relative, so it must be resolved against the folder of the
             // link, not the current one.
             fs::create_symlink("real.cpp", l.tree() / "link.cpp");
         },
         [](const Layout& l) { return l.tree() / "link.cpp"; }, false, nullptr,
         [](const Layout& l) {
             EXPECT_TRUE(fs::is_symlink(l.tree() / "link.cpp"));
             EXPECT_EQ(test::ReadBytes(l.tree() / "real.cpp"), "new\n");
         }},
        {"a dangling link: the file is made where it leads",
         [](const Layout& l) { fs::create_symlink("made.reg", l.tree() / "dangling.reg"); },
         [](const Layout& l) { return l.tree() / "dangling.reg"; }, false, nullptr,
         [](const Layout& l) {
             EXPECT_TRUE(fs::is_symlink(l.tree() / "dangling.reg"));
             EXPECT_EQ(test::ReadBytes(l.tree() / "made.reg"), "new\n");
             // A file that was not there before gets the 0600 passed in the options; the mask
             // leaves out the special bits such as setuid.
             EXPECT_EQ(fs::status(l.tree() / "made.reg").permissions() & fs::perms::all,
                       fs::perms::owner_read | fs::perms::owner_write);
         }},
        {"a second hard link, refused",
         [](const Layout& l) {
             fs::create_hard_link(l.tree() / "a.cpp", l.outside() / "other-name.cpp");
         },
         a, true, "2 hard links",
         [](const Layout& l) {
             // A refusal must come before any change: the old text is still there and both names
             // still share one file.
             EXPECT_EQ(test::ReadBytes(l.tree() / "a.cpp"), "old a\n");
             EXPECT_EQ(fs::hard_link_count(l.tree() / "a.cpp"), 2u);
         }},
        {"a second hard link, written through both names",
         [](const Layout& l) {
             fs::create_hard_link(l.tree() / "a.cpp", l.outside() / "other-name.cpp");
         },
         a, false, nullptr,
         [](const Layout& l) {
             // The new text arrives as a new file under the name a.cpp, so the other name keeps
             // the old file with the old text. The two names no longer share content.
             EXPECT_EQ(test::ReadBytes(l.outside() / "other-name.cpp"), "old a\n");
         }},
        {"a FIFO in the file's place",
         [](const Layout& l) { ASSERT_EQ(::mkfifo((l.tree() / "f.cpp").c_str(), 0600), 0); },
         [](const Layout& l) { return l.tree() / "f.cpp"; }, false, "not a regular file",
         [](const Layout& l) { EXPECT_TRUE(fs::is_fifo(l.tree() / "f.cpp")); }},
        {"the mode is kept",
         [](const Layout& l) { fs::permissions(l.tree() / "a.cpp", static_cast<fs::perms>(0640)); },
         a, false, nullptr,
         [](const Layout& l) {
             // 0640 differs from the 0600 in the options, so this tells the file's own mode from
             // the default.
             EXPECT_EQ(fs::status(l.tree() / "a.cpp").permissions() & fs::perms::all,
                       static_cast<fs::perms>(0640));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout layout;
        c.plant(layout);
        const fs::path target = c.target(layout);
        Status status = Replace(target, "new\n", c.refuseHardLinks);
        if (c.refusal == nullptr) {
            EXPECT_TRUE(status.ok()) << status.Message();
            // Reading follows links, so for a link case this reads the file it leads to.
            EXPECT_EQ(test::ReadBytes(target), "new\n");
        } else {
            ASSERT_FALSE(status.ok());
            EXPECT_NE(status.Message().find(c.refusal), std::string::npos) << status.Message();
        }
        EXPECT_EQ(test::ReadBytes(layout.outside() / "victim.txt"), "victim\n");
        c.check(layout);
        // Nothing of the write is left beside the file.
        for (const auto& entry : fs::directory_iterator(layout.tree())) {
            // The closing dash matters: the planted a.cpp.qmsave may stay, and just names with a
            // part after ".qmsave-" count as leftovers.
            EXPECT_EQ(entry.path().filename().string().find(".qmsave-"), std::string::npos)
                << entry.path();
        }
    }
}

TEST(ReplaceFile, KeepsTheOwnerAndGroupOfAnotherUsersFile) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can make and replace another user's file";
    }
    Layout layout;
    const fs::path file = layout.tree() / "a.cpp";
    // The replacement is made by root, so without handing ownership over the new file would belong
    // to root instead of 65534.
    ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    ASSERT_TRUE(Replace(file, "new\n").ok());
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(test::ReadBytes(file), "new\n");
}

TEST(ReplaceFile, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    Layout layout;
    const fs::path file = layout.tree() / "a.cpp";
    // The callback fails without writing. Its status must come back unchanged, and the old file
    // must not have been touched by then.
    Status status = ReplaceFile(file.string(), [](int) { return Status::Error("disk full"); });
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.Message(), "disk full");
    EXPECT_EQ(test::ReadBytes(file), "old a\n");
    // The tree began with a.cpp alone, so a count of 1 means that no temporary file stayed behind,
    // whatever its name.
    EXPECT_EQ(std::distance(fs::directory_iterator(layout.tree()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace qm::platform
