// Two real processes on one registry file, in the order that used to lose a
// change: A loads, B (the quillmark binary) changes keys and ends, then A
// saves what it holds.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>

#include "CliFixture.h"
#include "cli/settings/ViewSettings.h"
#include "options/settings/SettingsStore.h"
#include "platform/fs/File.h"
#include "platform/registry/Registry.h"
#include "support/ChildProcess.h"

namespace qm::cli {
namespace {

using SettingsProcessTest = CliFixture;

// A forked process that loads a store on `file`, reports that it did, waits
// for the go, then runs `afterLoad` and saves (its destructor) and exits.
// A test that leaves before the go kills it (the child's guard), and a
// parent that dies closes the go pipe, which ends the child too.
class HeldStore {
public:
    HeldStore(const std::string& file, std::function<void(options::SettingsStore&)> afterLoad) {
        int loaded[2] = {-1, -1};
        int go[2] = {-1, -1};
        if (::pipe(loaded) != 0 || ::pipe(go) != 0) {
            ADD_FAILURE() << "pipe";
        }
        loadedRead_ = platform::UniqueFd(loaded[0]);
        platform::UniqueFd loadedWrite(loaded[1]);
        platform::UniqueFd goRead(go[0]);
        goWrite_ = platform::UniqueFd(go[1]);
        child_ = test::ScopedChild(test::ForkChild([&] {
            goWrite_.Reset();  // the parent's end only: its close is a "never"
            platform::RegistryUseFile(file);
            options::SettingsStore store(platform::HKEY_CURRENT_USER, options::kSettingsKeyPath);
            if (!store.Load().ok()) {
                return 2;
            }
            char byte = 'l';
            if (::write(loadedWrite.Get(), &byte, 1) != 1 || ::read(goRead.Get(), &byte, 1) != 1) {
                return 3;
            }
            afterLoad(store);
            return 0;
        }));
        // The child's end only: a child that fails before it loaded ends the read.
        loadedWrite.Reset();
        char byte = 0;
        EXPECT_EQ(::read(loadedRead_.Get(), &byte, 1), 1);  // loaded, now held
    }
    int Finish() {
        char byte = 'g';
        EXPECT_EQ(::write(goWrite_.Get(), &byte, 1), 1);
        return child_.Wait();
    }

private:
    platform::UniqueFd loadedRead_;
    platform::UniqueFd goWrite_;
    test::ScopedChild child_;
};

// Runs the real program as a process of its own, so it shares only the file with the held store.
// Returns a raw wait status, like Finish.
int RunBinary(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {QM_CLI_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return test::WaitChild(test::SpawnProgram(argv, {}));
}

TEST_F(SettingsProcessTest, TwoSetsOfDifferentKeysKeepBoth) {
    ASSERT_EQ(Run({"set", "search\\search2", "old2"}).code, 0);
    ASSERT_EQ(Run({"set", "search\\search3", "old3"}).code, 0);
    HeldStore a(File(), [](options::SettingsStore& store) {
        store.SetString(options::SettingKey::FromText("search\\search2"), "from A");
    });
    int b = RunBinary({"settings", "--registry", File(), "set", "search\\search3", "from B"});
    ASSERT_TRUE(WIFEXITED(b) && WEXITSTATUS(b) == 0) << b;
    int status = a.Finish();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Run({"get", "search\\search2"}).out, "from A\n");
    EXPECT_EQ(Run({"get", "search\\search3"}).out, "from B\n");
}

TEST_F(SettingsProcessTest, AReaderBesideASetKeepsTheSet) {
    ASSERT_EQ(Run({"list"}).code, 0);  // an existing file with the defaults
    // What quillmark view reads.
    HeldStore a(File(), [](options::SettingsStore& store) {
        store.GetList(options::Keys::kKeywords);
        store.GetInt(options::Keys::kActiveOnly);
        store.GetInt(options::Keys::kParseTime);
    });
    for (auto [key, value] :
         {std::pair{"search\\search1", "FIXME: "}, std::pair{"workspace_optdlg\\activeonly", "1"},
          std::pair{"sorting_optdlg\\parsetime", "50000"}}) {
        int b = RunBinary({"settings", "--registry", File(), "set", key, value});
        ASSERT_TRUE(WIFEXITED(b) && WEXITSTATUS(b) == 0) << b;
    }
    int status = a.Finish();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ViewSettings settings = LoadViewSettings(File());
    EXPECT_EQ(settings.keywords, std::vector<std::string>{"FIXME: "});
    EXPECT_TRUE(settings.activeOnly);
    EXPECT_EQ(settings.parseTimeMs, 50000u);
}

TEST_F(SettingsProcessTest, AKeyDeletedMeanwhileStaysDeleted) {
    ASSERT_EQ(Run({"set", "history\\history1", "gone soon"}).code, 0);
    HeldStore a(File(), [](options::SettingsStore& store) {
        store.SetString(options::SettingKey::FromText("history\\history2"), "kept");
    });
    int b = RunBinary({"settings", "--registry", File(), "delete", "history\\history1"});
    ASSERT_TRUE(WIFEXITED(b) && WEXITSTATUS(b) == 0) << b;
    int status = a.Finish();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Run({"get", "history\\history1"}).code, 1);
    EXPECT_EQ(Run({"get", "history\\history2"}).out, "kept\n");
}

TEST_F(SettingsProcessTest, AFifoAsTheRegistryIsRefusedWithoutBlocking) {
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a plain
    // open would hang.
    const std::string fifo = dir_.Dir() + "fifo.reg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> env;
    };
    // The same FIFO is named once by option and once by environment variable, since both ways must
    // refuse it.
    const Case cases[] = {
        {"--registry", {QM_CLI_BINARY, "settings", "--registry", fifo, "list"}, {}},
        {"QUILLMARK_REGISTRY",
         {QM_CLI_BINARY, "settings", "get", "search\\search1"},
         {"QUILLMARK_REGISTRY=" + fifo}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The wait is bounded, so a program stuck on the FIFO gives an empty result and a failed
        // test instead of a hung one.
        std::optional<int> status = test::WaitChildAtMost(test::SpawnProgram(c.args, c.env), 30000);
        ASSERT_TRUE(status.has_value()) << "blocked on the FIFO";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
    }
    // What quillmark view reads: the defaults, and the reason.
    pid_t view = test::ForkChild([&fifo] {
        ViewSettings settings = LoadViewSettings(fifo);
        return settings.registryError == fifo + ": not a regular file" &&
                       settings.keywords == std::vector<std::string>{"// NOTE: "}
                   ? 0
                   : 1;
    });
    std::optional<int> status = test::WaitChildAtMost(view, 30000);
    ASSERT_TRUE(status.has_value()) << "blocked on the FIFO";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
}

}  // namespace
}  // namespace qm::cli
