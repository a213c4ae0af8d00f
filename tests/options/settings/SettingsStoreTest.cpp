/*
 * Checks how SettingsStore moves settings between memory and a registry key, with the fixture
 * giving each test a registry file of its own. Load fills memory from the key and supplies
 * defaults, the getters and setters work on memory, and Save or the destructor writes changes
 * back. Several tests therefore end a store early, then read the file's text or load a second
 * store. The later tests cover refused writes, damaged files and two processes sharing one file.
 */
#include <sys/stat.h>
#include <sys/wait.h>

#include <climits>
#include <memory>

#include "SettingsFixture.h"
#include "support/ChildProcess.h"

namespace qm::options {
namespace {

using platform::HKEY_CURRENT_USER;
using SettingsStoreTest = SettingsFixture;

// Returns the store by pointer so that a test can call reset() and look at the file after the
// destructor's save, while the test is still running.
std::unique_ptr<SettingsStore> LoadedStore() {
    auto store = std::make_unique<SettingsStore>(HKEY_CURRENT_USER, kSettingsKeyPath);
    store->Load();
    return store;
}

TEST_F(SettingsStoreTest, FirstRunWritesTheFifteenDefaultsIntoSixSubkeys) {
    // No Save follows: the checks read the registry while the store is still alive, so Load itself
    // must have written the defaults.
    auto store = LoadedStore();
    EXPECT_EQ(store->Entries().size(), 15u);
    EXPECT_EQ(store->GetString("search\\search1"), "// NOTE: ");
    EXPECT_EQ(store->GetString("keywords_optdlg\\extensions"), ".cpp;.hpp;.hxx;.cxx;.c;.h;");
    EXPECT_EQ(store->GetInt("sorting_optdlg\\parsetime"), 10000);
    EXPECT_EQ(store->GetInt("sorting_optdlg\\showtime"), 20000);
    EXPECT_EQ(StoredGroups(),
              (std::vector<std::string>{"findcopydlg", "keywords_optdlg", "search",
                                        "sorting_optdlg", "stldbg_optdlg", "stldbgdlg"}));
    EXPECT_NE(FileText().find("[HKEY_CURRENT_USER\\SOFTWARE\\Penwright\\Quilldesk Add-in\\search]\n"
                              "\"search1\"=\"// NOTE: \"\n"
                              "\"text1\"=\"Carefully read notes about code\"\n"),
              std::string::npos)
        << FileText();
    EXPECT_TRUE(store->LoadResult().Ok());
}

TEST_F(SettingsStoreTest, LoadLowercasesAndSkipsOtherTypes) {
    // Covers names in mixed case, a DWORD where text is expected, a value name with a backslash of
    // its own, and a value directly in the settings key. The last belongs to a group with no name,
    // so its key starts with the backslash: "\top". The DWORD is skipped, which leaves the default
    // 20 for limit.
    WriteRegistry(
        "[KEY\\SEARCH]\n\"SEARCH1\"=\"TODO: \"\n\n"
        "[KEY\\findcopydlg]\n\"limit\"=dword:00000005\n\"matchcase\"=\"1\"\n\n"
        "[KEY\\Extra]\n\"Mixed\\Name\"=\"x\"\n\n"
        "[KEY]\n\"top\"=\"level\"\n");
    auto store = LoadedStore();
    EXPECT_EQ(store->GetString("search\\search1"), "TODO: ");
    EXPECT_EQ(store->GetString("findcopydlg\\limit"), "20");
    EXPECT_EQ(store->GetString("findcopydlg\\matchcase"), "1");
    EXPECT_EQ(store->GetString("extra\\mixed\\name"), "x");
    EXPECT_EQ(store->GetString("\\top"), "level");

    // The DWORD gives way to a text value at the next save.
    store->Save();
    EXPECT_NE(FileText().find("\"limit\"=\"20\""), std::string::npos) << FileText();
    EXPECT_NE(FileText().find("[HKEY_CURRENT_USER\\SOFTWARE\\Penwright\\Quilldesk Add-in]\n"
                              "\"top\"=\"level\"\n"),
              std::string::npos)
        << FileText();
}

TEST_F(SettingsStoreTest, AValueThatDoesNotFitIsSkippedAndItsGroupReadOn) {
    // The value of 9000 characters and the name of 8200 are both longer than Load accepts. Entries
    // after each of them must still arrive, so one bad value may not end the reading of its group.
    WriteRegistry("[KEY\\findcopydlg]\n\"limit\"=\"" + std::string(9000, '7') +
                  "\"\n\"matchcase\"=\"1\"\n\"" + std::string(8200, 'n') +
                  "\"=\"long name\"\n\"up\"=\"1\"\n\n[KEY\\search]\n\"search1\"=\"FIXME\"\n");
    auto store = LoadedStore();
    EXPECT_EQ(store->GetString("findcopydlg\\limit"), "20");
    EXPECT_EQ(store->GetString("findcopydlg\\matchcase"), "1");
    EXPECT_EQ(store->GetString("findcopydlg\\up"), "1");
    EXPECT_EQ(store->GetString("search\\search1"), "FIXME");
    // The destructor saves here. The default 20 that stands in memory for the long value must not
    // replace it in the file, unlike the DWORD in the test before.
    store.reset();
    EXPECT_NE(FileText().find(std::string(9000, '7')), std::string::npos);  // left alone
}

TEST_F(SettingsStoreTest, ReadingAnAbsentKeyCreatesAnEmptyValue) {
    auto store = LoadedStore();
    // Reading is not free of effects: the absent key is entered with an empty text, which reads as
    // 0 and is written by the next save. A key without a backslash names no group, so it stays in
    // memory and never reaches the file.
    EXPECT_EQ(store->GetInt("update_optdlg\\activelog"), 0);
    store->SetString("nobackslash", "memory only");
    store.reset();
    EXPECT_NE(FileText().find("[HKEY_CURRENT_USER\\SOFTWARE\\Penwright\\Quilldesk "
                              "Add-in\\update_optdlg]\n\"activelog\"=\"\"\n"),
              std::string::npos)
        << FileText();
    EXPECT_EQ(FileText().find("memory only"), std::string::npos);
}

TEST_F(SettingsStoreTest, IntegersReadLikeAtol) {
    SettingsStore store(HKEY_CURRENT_USER, kSettingsKeyPath);
    struct Case {
        const char* text;
        int value;
    };
    // Leading blanks and a sign are accepted and reading stops at the first character that is no
    // digit. "- 1" gives 0 because a blank follows the sign. Values out of range are held at the
    // limits of int.
    const Case cases[] = {{"12abc", 12}, {"abc", 0},
                          {"", 0},       {"-7", -7},
                          {"  +3", 3},   {"99999999999", INT_MAX},
                          {"- 1", 0},    {"-99999999999", INT_MIN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        store.SetString("t\\v", c.text);
        EXPECT_EQ(store.GetInt("t\\v"), c.value);
    }
    store.SetInt("t\\v", -5);
    EXPECT_EQ(store.GetString("t\\v"), "-5");
}

TEST_F(SettingsStoreTest, ListsKeepTheirOrderPastNine) {
    SettingsStore store(HKEY_CURRENT_USER, kSettingsKeyPath);
    // Twelve entries are needed because in text order "history10" comes before "history2"; the
    // list must come back in order of its numbers.
    std::vector<std::string> twelve;
    for (int i = 1; i <= 12; ++i) {
        twelve.push_back("item " + std::to_string(i));
    }
    store.SetList("history\\history%d", twelve);
    EXPECT_EQ(store.GetList("history\\history%d"), twelve);

    store.SetList("sorting_optdlg\\output%d", {"a", "b", "c", "d", "e"});
    // A shorter list overwrites entries 1 to 3 and leaves 4 and 5 in place. A caller who wants
    // only the new entries has to call DeleteList first.
    store.SetList("sorting_optdlg\\output%d", {"x", "y", "z"});
    EXPECT_EQ(store.GetList("sorting_optdlg\\output%d"),
              (std::vector<std::string>{"x", "y", "z", "d", "e"}));
}

TEST_F(SettingsStoreTest, DeleteListReachesTheFileAtOnce) {
    {
        auto store = LoadedStore();
        store->SetList("history\\history%d", {"h1", "h2"});
        store->SetList("findhistory\\history%d", {"f1"});
    }
    auto store = LoadedStore();
    // Makes sure the list was in the file beforehand; otherwise its absence after DeleteList would
    // prove nothing.
    ASSERT_NE(FileText().find("\"history2\"=\"h2\""), std::string::npos);
    EXPECT_TRUE(store->DeleteList("history\\history%d").Ok());
    EXPECT_TRUE(store->GetList("history\\history%d").empty());
    // The other list's keys end in the same "history%d", so deletion has to go by the whole key
    // including the group.
    EXPECT_EQ(store->GetList("findhistory\\history%d"), std::vector<std::string>{"f1"});
    // Without a save, the file no longer holds the list.
    EXPECT_EQ(FileText().find("\"h1\""), std::string::npos) << FileText();
    EXPECT_NE(FileText().find("\"history1\"=\"f1\""), std::string::npos);
}

TEST_F(SettingsStoreTest, ChangesReachTheNextStore) {
    {
        auto store = LoadedStore();
        // Nothing calls Save in this block; the destructor at its end writes both values.
        store->SetString("stldbgdlg\\font", "Courier New,10");
        store->SetInt("workspace_optdlg\\activeonly", 1);
    }
    auto store = LoadedStore();
    EXPECT_EQ(store->GetString("stldbgdlg\\font"), "Courier New,10");
    EXPECT_EQ(store->GetInt("workspace_optdlg\\activeonly"), 1);
}

TEST_F(SettingsStoreTest, ReadOnlyRegistryLoadsButSaveThrows) {
    {
        auto store = LoadedStore();
        store->SetString("search\\search2", "HACK");
    }
    const std::string before = FileText();
    struct Case {
        const char* what;
        std::string path;
        mode_t mode;
    };
    // Writing must fail both when the file is read-only and when its folder is. Root is not held
    // back by these permission bits, so the test needs an ordinary user.
    const Case cases[] = {{"file", File(), 0400}, {"folder", dir_.Path().string(), 0500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::chmod(c.path.c_str(), c.mode), 0);
        auto store = LoadedStore();
        EXPECT_EQ(store->GetString("search\\search2"), "HACK");
        EXPECT_TRUE(store->LoadResult().Ok());
        store->SetString("search\\search3", "new");
        try {
            store->Save();
            ADD_FAILURE() << "Save did not throw";
        } catch (const SettingsStoreError& error) {
            EXPECT_STREQ(error.what(), "Error! Cannot create registry key!");
            // The detail names the registry file in both cases, even when the folder is what
            // refuses the write.
            EXPECT_NE(error.Detail().find(File()), std::string::npos) << error.Detail();
        }
        store.reset();  // the destructor's save fails quietly
        EXPECT_EQ(FileText(), before);
        // Write permission has to come back before the next case and before the temp folder can be
        // removed. The folder also needs its execute bit, hence 0700 instead of 0600.
        ASSERT_EQ(::chmod(c.path.c_str(), c.path == File() ? 0600 : 0700), 0);
    }
}

TEST_F(SettingsStoreTest, FailedGroupKeepsWhatWasWrittenBeforeIt) {
    // Groups are written in the order of their names: "aaa", then the 300 letters b, then "ccc".
    // The refused key name ends the save there, so the first group is in the file and the last is
    // not.
    SettingsStore store(HKEY_CURRENT_USER, kSettingsKeyPath);
    store.SetString("aaa\\first", "written");
    store.SetString(std::string(300, 'b') + "\\name", "too long a key name");  // refused
    store.SetString("ccc\\after", "not reached");
    EXPECT_THROW(store.Save(), SettingsStoreError);
    EXPECT_NE(FileText().find("\"first\"=\"written\""), std::string::npos) << FileText();
    EXPECT_EQ(FileText().find("not reached"), std::string::npos);
    EXPECT_EQ(store.GetString("ccc\\after"), "not reached");  // memory is unchanged
}

TEST_F(SettingsStoreTest, AValueTheRegistryRefusesFailsTheSaveAndTheRestIsWritten) {
    auto store = LoadedStore();
    // A refused value is treated differently from a refused group: the save goes on with the other
    // values and throws at the end, with the key of the refused one in the detail.
    store->SetString("search\\bad\nname", "refused");  // a line break in the name
    store->SetString("search\\search9", "written");
    try {
        store->Save();
        ADD_FAILURE() << "the refused value was dropped silently";
    } catch (const SettingsStoreError& error) {
        EXPECT_NE(error.Detail().find("search\\bad\nname: "), std::string::npos) << error.Detail();
    }
    EXPECT_NE(FileText().find("\"search9\"=\"written\""), std::string::npos) << FileText();
    EXPECT_THROW(store->Save(), SettingsStoreError);  // still to be saved, still refused
    store->SetString("search\\bad\nname", "");
    // Remove reports success although the registry never accepted this value. With the entry gone,
    // nothing refused is left to make the next Save throw.
    EXPECT_TRUE(store->Remove("search\\bad\nname").Ok());
    EXPECT_NO_THROW(store->Save());
}

TEST_F(SettingsStoreTest, StoresInTwoProcessesKeepEachOthersChanges) {
    { LoadedStore(); }
    // Both children are started before either is waited for, so their loads and saves may overlap.
    // Each store must write only its own change; saving everything it had loaded could undo the
    // other's.
    std::vector<pid_t> children;
    for (const char* key : {"search\\search2", "search\\search3"}) {
        children.push_back(test::ForkChild([key] {
            auto store = LoadedStore();
            store->SetString(key, key);
            return 0;  // the destructor saves
        }));
    }
    for (pid_t child : children) {
        int status = test::WaitChild(child);
        // WEXITSTATUS means something only after a normal exit, so WIFEXITED has to be tested
        // first.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    auto store = LoadedStore();
    EXPECT_EQ(store->GetString("search\\search2"), "search\\search2");
    EXPECT_EQ(store->GetString("search\\search3"), "search\\search3");
}

TEST_F(SettingsStoreTest, UnreadableFileKeepsDefaultsAndIsNotOverwritten) {
    // The last line lacks its closing quote. It is the fifth, after the header, a blank line, the
    // key and "search1", which is where the 5 in the message comes from. The whole file is
    // rejected, so even the intact "mine" is not taken.
    WriteRegistry("[KEY\\search]\n\"search1\"=\"mine\"\n\"search2\"=\"trunc");
    const std::string before = FileText();
    auto store = LoadedStore();
    EXPECT_EQ(store->GetString("search\\search1"), "// NOTE: ");
    EXPECT_EQ(store->LoadResult().Why(), File() + ":5: text value without closing quote");
    EXPECT_THROW(store->Save(), SettingsStoreError);
    // The destructor tries to save as well and must leave the damaged file as it is.
    store.reset();
    EXPECT_EQ(FileText(), before);
}

}  // namespace
}  // namespace qm::options
