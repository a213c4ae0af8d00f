// The files the command line rewrites (a converted source, the settings
// file) under links, planted names and other owners, through the real
// program: nothing outside the tree given changes, and a file keeps its
// owner, mode and links or is refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "support/ChildProcess.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace qm::cli {
namespace {

namespace fs = std::filesystem;

// Everything of a folder a rewrite could change: each entry's kind, bytes,
// mode, owner, group, links and where a link leads.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    // The iterator does not follow folder symlinks by default, so a planted link is recorded as a
    // link and what it leads to is not walked.
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // lstat describes a symlink itself; stat would report the target, and a link replaced by a
        // copy of its target would go unseen.
        struct stat st {};
        ::lstat(entry.path().c_str(), &st);
        std::ostringstream line;
        // The octal mode carries the file type as well as the permissions: a regular file of mode
        // 0644 gives 100644. The link count is here because replacing a file by a new one lowers
        // the count on its other names while their bytes stay the same.
        line << std::oct << st.st_mode << std::dec << " " << st.st_uid << ":" << st.st_gid << " "
             << st.st_nlink << " ";
        if (S_ISLNK(st.st_mode)) {
            line << "-> " << fs::read_symlink(entry.path()).string();
        } else if (S_ISREG(st.st_mode)) {
            line << test::ReadBytes(entry.path());
        }
        // Keyed by the path within the folder, so an added, removed or renamed entry also makes
        // two snapshots differ. Times are not recorded: writing the same bytes back in place
        // compares equal.
        entries[fs::relative(entry.path(), folder).string()] = line.str();
    }
    return entries;
}

// Result of one run; a code of -1 means the program did not exit by itself, which no expected code
// matches.
struct Ran {
    int code = -1;
    std::string output;  // standard output and error
};

// The arguments go through a shell as they are, so the caller quotes paths and values. Standard
// error is joined to standard output, and a message is found whichever of the two it was written
// to.
Ran RunProgram(const std::string& arguments) {
    test::ShellRun run = test::RunShell(std::string(QM_CLI_BINARY) + " " + arguments + " 2>&1");
    return {WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1, run.out};
}

bool IsRoot() {
    return ::geteuid() == 0;
}

// A workspace ws/P/P.dsp with its source q.cpp (leading spaces), beside a
// folder `outside` that no run may change unless told to.
class ReplacedFilesTest : public ::testing::Test {
public:
    // The tests also call this themselves between table cases. It overwrites its own files but
    // removes nothing, so a caller first clears the trees in which a case may have planted
    // something.
    void SetUp() override {
        test::WriteBytes(Ws() / "q.cpp", "    q\n");
        test::WriteBytes(Outside() / "victim.txt", "    victim\n");
        test::WriteBytes(Outside() / "v.cpp", "    v\n");
        Project("SOURCE=.\\q.cpp\n");
    }
    fs::path Ws() const { return dir_.Path() / "ws" / "P"; }
    fs::path Outside() const { return dir_.Path() / "outside"; }
    std::string Registry() const { return (dir_.Path() / "cfg" / "r.reg").string(); }
    void Project(const std::string& lines) const { test::WriteBytes(Ws() / "P.dsp", lines); }
    // The extra text follows the quoted registry path unquoted, so the shell splits it into
    // separate options.
    Ran Tabify(const std::string& extra = {}) const {
        return RunProgram("tabify '" + (Ws() / "P.dsp").string() + "' --registry '" + Registry() +
                          "' " + extra);
    }

    test::TempDir dir_;
};

// One row of the tabify table: plant alters the fresh workspace before the run, check looks at the
// result after it. Both get the fixture as an argument, which is why its helpers and dir_ are
// public.
struct SourceCase {
    const char* name;
    bool needsRoot;
    std::function<void(ReplacedFilesTest&)> plant;
    std::function<void(ReplacedFilesTest&, const Ran&)> check;
};

// Each case rebuilds both trees, plants its obstacle, takes a snapshot of the outside folder, runs
// tabify and compares. A case's own check covers the project side; the comparison at the end of
// the loop covers the outside folder for all of them.
TEST_F(ReplacedFilesTest, TabifyWritesOnlyInsideTheProjectsAndKeepsOwnersModesAndLinks) {
    const SourceCase cases[] = {
        {"a hard link to an outside file at the old temporary name", false,
         [](ReplacedFilesTest& t) {
             // Both names now share one inode, so opening q.cpp.qmsave for writing and truncating
             // it would empty victim.txt.
             fs::create_hard_link(t.Outside() / "victim.txt", t.Ws() / "q.cpp.qmsave");
         },
         [](ReplacedFilesTest& t, const Ran& ran) {
             EXPECT_EQ(ran.code, 0) << ran.output;
             EXPECT_EQ(test::ReadBytes(t.Ws() / "q.cpp"), "\tq\n");
             // Still 2: the planted name was neither deleted nor replaced by the run.
             EXPECT_EQ(fs::hard_link_count(t.Ws() / "q.cpp.qmsave"), 2u);
         }},
        {"a file at the old temporary name", false,
         [](ReplacedFilesTest& t) { test::WriteBytes(t.Ws() / "q.cpp.qmsave", "mine\n"); },
         [](ReplacedFilesTest& t, const Ran& ran) {
             EXPECT_EQ(ran.code, 0) << ran.output;
             EXPECT_EQ(test::ReadBytes(t.Ws() / "q.cpp"), "\tq\n");
             EXPECT_EQ(test::ReadBytes(t.Ws() / "q.cpp.qmsave"), "mine\n");
         }},
        {"a file symlink inside the project: its target converts, the link stays", false,
         [](ReplacedFilesTest& t) {
             fs::rename(t.Ws() / "q.cpp", t.Ws() / "real.cpp");
             // The link text is relative and is resolved from the link's own folder, so the target
             // stays inside the project.
             fs::create_symlink("real.cpp", t.Ws() / "q.cpp");
         },
         [](ReplacedFilesTest& t, const Ran& ran) {
             EXPECT_EQ(ran.code, 0) << ran.output;
             EXPECT_TRUE(fs::is_symlink(t.Ws() / "q.cpp"));
             EXPECT_EQ(test::ReadBytes(t.Ws() / "real.cpp"), "\tq\n");
         }},
        {"a file symlink to a file outside", false,
         [](ReplacedFilesTest& t) {
             fs::remove(t.Ws() / "q.cpp");
             fs::create_symlink(t.Outside() / "victim.txt", t.Ws() / "q.cpp");
         },
         [](ReplacedFilesTest& t, const Ran& ran) {
             EXPECT_EQ(ran.code, 1);
             EXPECT_NE(ran.output.find("outside the folders of the workspace's projects"),
                       std::string::npos)
                 << ran.output;
             EXPECT_TRUE(fs::is_symlink(t.Ws() / "q.cpp"));
         }},
        {"a folder symlink to a folder outside", false,
         [](ReplacedFilesTest& t) {
             // By its spelling sub/v.cpp lies inside the project; it is seen to be outside once
             // the link is resolved.
             fs::create_directory_symlink(t.Outside(), t.Ws() / "sub");
             t.Project("SOURCE=.\\q.cpp\nSOURCE=.\\sub\\v.cpp\n");
         },
         [](ReplacedFilesTest& t, const Ran& ran) {
             EXPECT_EQ(ran.code, 1);
             EXPECT_EQ(test::ReadBytes(t.Ws() / "q.cpp"), "\tq\n");  // the others go on
             EXPECT_NE(ran.output.find("skipped " + (t.Ws() / "sub" / "v.cpp").string()),
                       std::string::npos)
                 << ran.output;
         }},
        {"a ..\\ path to a file outside", false,
         [](ReplacedFilesTest& t) { t.Project("SOURCE=..\\..\\outside\\v.cpp\n"); },
         [](ReplacedFilesTest&, const Ran& ran) {
             // From ws/P the two steps up pass ws and reach the temp folder, so the path names
             // outside/v.cpp. Being the project's one source, it leaves nothing to convert.
             EXPECT_EQ(ran.code, 1);
             EXPECT_NE(ran.output.find("outside the folders"), std::string::npos) << ran.output;
         }},
        {"a file of another owner and group, mode 0640 (as root only)", true,
         [](ReplacedFilesTest& t) {
             // An ASSERT in a lambda returns from that lambda alone: the failure is recorded, but
             // the loop still runs the program and the check.
             ASSERT_EQ(::chown((t.Ws() / "q.cpp").c_str(), 4321, 4322), 0);
             ASSERT_EQ(::chmod((t.Ws() / "q.cpp").c_str(), 0640), 0);
         },
         [](ReplacedFilesTest& t, const Ran& ran) {
             EXPECT_EQ(ran.code, 0) << ran.output;
             struct stat st {};
             ASSERT_EQ(::stat((t.Ws() / "q.cpp").c_str(), &st), 0);
             EXPECT_EQ(st.st_uid, 4321u);
             EXPECT_EQ(st.st_gid, 4322u);
             // The mask drops the file type bits: 0100640 & 07777 is 0640.
             EXPECT_EQ(st.st_mode & 07777, 0640u);
             EXPECT_EQ(test::ReadBytes(t.Ws() / "q.cpp"), "\tq\n");
         }},
        {"a second hard link, outside", false,
         [](ReplacedFilesTest& t) {
             // Made before the snapshot, so the outside folder is recorded with a link count of 2.
             // Replacing q.cpp by rename would drop that to 1, and rewriting it in place would
             // change the bytes seen through q-link.cpp; either shows in the comparison.
             fs::create_hard_link(t.Ws() / "q.cpp", t.Outside() / "q-link.cpp");
         },
         [](ReplacedFilesTest& t, const Ran& ran) {
             EXPECT_EQ(ran.code, 1);
             EXPECT_NE(ran.output.find("2 hard links"), std::string::npos) << ran.output;
             // Refused means untouched: the leading spaces are still there and the two names still
             // share one file.
             EXPECT_EQ(test::ReadBytes(t.Ws() / "q.cpp"), "    q\n");
             EXPECT_EQ(fs::hard_link_count(t.Ws() / "q.cpp"), 2u);
         }},
    };
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !IsRoot()) {
            continue;  // chown to another user needs root
        }
        // Names planted by the previous case, such as q.cpp.qmsave, would otherwise survive into
        // this one. remove_all deletes a symlink itself and not what it leads to.
        fs::remove_all(dir_.Path() / "ws");
        fs::remove_all(Outside());
        SetUp();
        c.plant(*this);
        // Taken after planting, because a plant may itself change the outside folder: a hard link
        // to victim.txt raises its count from 1 to 2.
        const auto outside = Snapshot(Outside());
        c.check(*this, Tabify());
        EXPECT_EQ(Snapshot(Outside()), outside);
    }
}

// What the user allows: files outside the projects' folders are written,
// the link to the folder stays.
TEST_F(ReplacedFilesTest, ASkippedFileIsNamedAsSpelledWithWhyItWasSkipped) {
    // A plain open of a FIFO for reading waits until a writer comes, and none does here, so a run
    // that opened it that way would hang.
    ASSERT_EQ(::mkfifo((Ws() / "Fifo.cpp").c_str(), 0600), 0);
    Project("SOURCE=.\\q.cpp\nSOURCE=.\\Fifo.cpp\nSOURCE=.\\Gone.cpp\n");
    const Ran ran = Tabify();
    EXPECT_NE(ran.output.find("skipped " + (Ws() / "Fifo.cpp").string() +
                              ": cannot open: not a regular file"),
              std::string::npos)
        << ran.output;
    // The match ends at "cannot open: ", leaving the wording of the reason free.
    EXPECT_NE(ran.output.find("skipped " + (Ws() / "Gone.cpp").string() + ": cannot open: "),
              std::string::npos)
        << ran.output;
    // The system's text for ENXIO starts this way. A non-blocking open for writing gives that
    // error on a FIFO without a reader, and it would tell the user little.
    EXPECT_EQ(ran.output.find("No such device"), std::string::npos) << ran.output;
}

TEST_F(ReplacedFilesTest, OutsideTheWorkspaceIsWrittenWhenTheUserSaysSo) {
    fs::create_directory_symlink(Outside(), Ws() / "sub");
    Project("SOURCE=.\\q.cpp\nSOURCE=.\\sub\\v.cpp\n");
    // The same layout as the folder symlink case above, which ends with code 1 and a skipped
    // v.cpp; with this option the file is converted and the code is 0.
    Ran ran = Tabify("--outside-workspace");
    EXPECT_EQ(ran.code, 0) << ran.output;
    EXPECT_EQ(test::ReadBytes(Outside() / "v.cpp"), "\tv\n");
    EXPECT_TRUE(fs::is_symlink(Ws() / "sub"));
}

// One row of the settings table. Unlike a source case, plant returns a path, since the link cases
// reach the same r.reg under another name.
struct SettingsCase {
    const char* name;
    bool needsRoot;
    // Plants around cfg/r.reg; gives the --registry path to use.
    std::function<std::string(ReplacedFilesTest&)> plant;
    std::function<void(ReplacedFilesTest&, const Ran&)> check;
};

TEST_F(ReplacedFilesTest, SettingsSetWritesOnlyTheSettingsFileAndKeepsOwnerModeAndLinks) {
    // A template: the first % gives way to the path that plant returns. The shell's single quotes
    // keep the backslash in search\search2 and the trailing space of the value.
    const std::string kSet = " settings --registry '%' set 'search\\search2' 'TODO: '";
    // Looks for the value as a line of the file's text, so it tests what reached the disk. A path
    // through a link reads the target.
    auto stored = [](const fs::path& file) {
        return test::ReadBytes(file).find("\"search2\"=\"TODO: \"") != std::string::npos;
    };
    const SettingsCase cases[] = {
        {"a hard link to an outside file at the old temporary name", false,
         [](ReplacedFilesTest& t) {
             fs::create_hard_link(t.Outside() / "victim.txt", t.Registry() + ".tmp");
             return t.Registry();
         },
         [&](ReplacedFilesTest& t, const Ran& ran) {
             EXPECT_EQ(ran.code, 0) << ran.output;
             EXPECT_TRUE(stored(t.Registry()));
         }},
        {"a file at the old temporary name", false,
         [](ReplacedFilesTest& t) {
             test::WriteBytes(t.Registry() + ".tmp", "mine\n");
             return t.Registry();
         },
         [&](ReplacedFilesTest& t, const Ran& ran) {
             EXPECT_EQ(ran.code, 0) << ran.output;
             EXPECT_TRUE(stored(t.Registry()));
             EXPECT_EQ(test::ReadBytes(t.Registry() + ".tmp"), "mine\n");
         }},
        {"a file symlink: its target changes, the link stays", false,
         [](ReplacedFilesTest& t) {
             // The run is given link.reg while the check reads r.reg, so a run that replaced the
             // link by a new file would fail both expectations.
             fs::create_symlink(t.Registry(), t.dir_.Path() / "cfg" / "link.reg");
             return (t.dir_.Path() / "cfg" / "link.reg").string();
         },
         [&](ReplacedFilesTest& t, const Ran& ran) {
             EXPECT_EQ(ran.code, 0) << ran.output;
             EXPECT_TRUE(fs::is_symlink(t.dir_.Path() / "cfg" / "link.reg"));
             EXPECT_TRUE(stored(t.Registry()));
         }},
        {"a folder symlink on the way: the file in the real folder changes", false,
         [](ReplacedFilesTest& t) {
             fs::create_directory_symlink(t.dir_.Path() / "cfg", t.dir_.Path() / "cfglink");
             return (t.dir_.Path() / "cfglink" / "r.reg").string();
         },
         [&](ReplacedFilesTest& t, const Ran& ran) {
             EXPECT_EQ(ran.code, 0) << ran.output;
             EXPECT_TRUE(fs::is_symlink(t.dir_.Path() / "cfglink"));
             EXPECT_TRUE(stored(t.Registry()));
         }},
        {"a file of another owner and group, mode 0640 (as root only)", true,
         [](ReplacedFilesTest& t) {
             // EXPECT and not ASSERT: this lambda returns a string, and ASSERT works only in
             // functions that return void.
             EXPECT_EQ(::chown(t.Registry().c_str(), 4321, 4322), 0);
             EXPECT_EQ(::chmod(t.Registry().c_str(), 0640), 0);
             return t.Registry();
         },
         [&](ReplacedFilesTest& t, const Ran& ran) {
             EXPECT_EQ(ran.code, 0) << ran.output;
             struct stat st {};
             ASSERT_EQ(::stat(t.Registry().c_str(), &st), 0);
             EXPECT_EQ(st.st_uid, 4321u);
             EXPECT_EQ(st.st_gid, 4322u);
             EXPECT_EQ(st.st_mode & 07777, 0640u);
             EXPECT_TRUE(stored(t.Registry()));
         }},
        {"a second hard link, outside", false,
         [](ReplacedFilesTest& t) {
             // As with the second hard link of a source, the outside name is in the snapshot, and
             // both a rename over r.reg and a write in place would show there.
             fs::create_hard_link(t.Registry(), t.Outside() / "r-link.reg");
             return t.Registry();
         },
         [&](ReplacedFilesTest& t, const Ran& ran) {
             EXPECT_EQ(ran.code, 1);
             EXPECT_NE(ran.output.find("2 hard links"), std::string::npos) << ran.output;
             EXPECT_EQ(fs::hard_link_count(t.Registry()), 2u);
             // The refusal comes with the new value left out of the file, not after a partial
             // save.
             EXPECT_FALSE(stored(t.Registry()));
         }},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !IsRoot()) {
            continue;  // chown to another user needs root
        }
        // The cfglink symlink stands beside cfg, not in it, so it needs a removal of its own;
        // creating it again would fail if it were still there.
        fs::remove_all(dir_.Path() / "cfg");
        fs::remove_all(dir_.Path() / "cfglink");
        fs::remove_all(Outside());
        SetUp();
        // The file starts with search1 alone, so a search2 found later was written by this case's
        // run. It has to exist before plant, which links to it or changes its owner.
        test::WriteBytes(
            Registry(),
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Penwright\\Quilldesk Add-in\\search]\n"
            "\"search1\"=\"// NOTE: \"\n");
        const std::string registry = c.plant(*this);
        const auto outside = Snapshot(Outside());
        // A fresh copy for each case, since the replacement consumes the % placeholder.
        std::string command = kSet;
        command.replace(command.find('%'), 1, registry);
        c.check(*this, RunProgram(command));
        EXPECT_EQ(Snapshot(Outside()), outside);
    }
}

}  // namespace
}  // namespace qm::cli
