// A settings file that cannot be written (a read-only file, a read-only
// folder) under every verb a user meets it with, through the real program:
// none ends in an abort, each does its work on the settings as they are,
// the user's file stays as it was, and a verb whose changes would be lost
// says so once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/ChildProcess.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace qm::cli {
namespace {

namespace fs = std::filesystem;

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

struct Ran {
    int status = -1;
    std::string out;
    std::string err;
};

constexpr char kUnsavable[] = "the settings cannot be saved";

struct VerbCase {
    const char* name;
    const char* prepare;    // settings set before the file is made read-only, or null
    const char* arguments;  // "WS" stands for the workspace
    int exitCode;
    const char* inOutput;  // text standard output holds, or null
    bool saysUnsavable;
};

class UnwritableSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_.Path() / "ws");
        std::ofstream(dir_.Path() / "ws" / "P.dsp") << "SOURCE=.\\a.cpp\n";
        std::ofstream(dir_.Path() / "ws" / "a.cpp") << "    // NOTE: look here\n";
        fs::create_directories(Folder());
    }
    void TearDown() override {
        fs::permissions(Folder(), fs::perms::owner_all);  // the temp folder can go
    }
    fs::path Folder() const { return dir_.Path() / "cfg"; }
    fs::path File() const { return Folder() / "r.reg"; }

    Ran Run(std::string arguments) const {
        const std::string ws = (dir_.Path() / "ws" / "P.dsp").string();
        if (std::size_t at = arguments.find("WS"); at != std::string::npos) {
            arguments.replace(at, 2, "'" + ws + "'");
        }
        const std::string errFile = (dir_.Path() / "err.txt").string();
        test::ShellRun run =
            test::RunShell("QUILLMARK_REGISTRY='" + File().string() + "' " + QM_CLI_BINARY + " " +
                           arguments + " 2>'" + errFile + "' < /dev/null");
        return {run.status, run.out, test::ReadBytes(errFile)};
    }

    test::TempDir dir_;
};

TEST_F(UnwritableSettingsTest, EveryVerbRunsOnSettingsItCannotSave) {
    const VerbCase cases[] = {
        {"options", nullptr, "options WS --page about", 0, "== About ==", true},
        {"view", nullptr, "view WS", 0, "// NOTE: ", false},
        {"reparse", nullptr, "reparse WS", 0, "// NOTE: ", false},
        {"tabify", nullptr, "tabify WS", 0, "a.cpp", false},
        {"settings get", nullptr, "settings get 'search\\search1'", 0, "// NOTE: ", false},
        {"check-update", "update_optdlg\\server=http://127.0.0.1:9/", "check-update", 1, nullptr,
         false},
        {"stl", nullptr, "stl /nonexistent/program --break main --expr v", 1, nullptr, false},
    };
    struct Place {
        const char* name;
        bool folder;  // the folder read-only (0500), else the file (0400)
    };
    for (const Place& place :
         {Place{"a read-only file", false}, Place{"a read-only folder", true}}) {
        for (const VerbCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on " + place.name);
            fs::permissions(Folder(), fs::perms::owner_all);
            fs::remove_all(Folder());
            fs::create_directories(Folder());
            std::ofstream(dir_.Path() / "ws" / "a.cpp") << "    // NOTE: look here\n";
            ASSERT_EQ(WEXITSTATUS(Run("register").status), 0);
            if (c.prepare != nullptr) {
                const std::string set(c.prepare);
                const std::size_t eq = set.find('=');
                ASSERT_EQ(WEXITSTATUS(Run("settings set '" + set.substr(0, eq) + "' '" +
                                          set.substr(eq + 1) + "'")
                                          .status),
                          0);
            }
            const std::string before = test::ReadBytes(File());
            if (place.folder) {
                fs::permissions(Folder(), fs::perms::owner_read | fs::perms::owner_exec);
            } else {
                fs::permissions(File(), fs::perms::owner_read);
            }
            const Ran ran = Run(c.arguments);
            ASSERT_TRUE(WIFEXITED(ran.status)) << "ended by a signal: " << ran.status << ran.err;
            EXPECT_EQ(WEXITSTATUS(ran.status), c.exitCode) << ran.out << ran.err;
            EXPECT_EQ(ran.err.find("terminate called"), std::string::npos) << ran.err;
            if (c.inOutput != nullptr) {
                EXPECT_NE(ran.out.find(c.inOutput), std::string::npos) << ran.out << ran.err;
            }
            EXPECT_EQ(Count(ran.err, kUnsavable), c.saysUnsavable ? 1u : 0u) << ran.err;
            EXPECT_EQ(test::ReadBytes(File()), before) << "the unwritable file changed";
        }
    }
}

}  // namespace
}  // namespace qm::cli
