/*
 * Checks SettingsStore from both sides: what it answers from memory and what the registry file
 * holds. Load fills the entries from the file or, on a first run, from the defaults. The setters
 * change memory, and Save, TrySave or the destructor carry the changes to the file, while
 * DeleteList reaches it at once. Several tests therefore end a store by scope or reset before they
 * read the file or open the next store. Failures are provoked with file modes, broken registry
 * text and names that the registry refuses.
 */
#include <sys/stat.h>
#include <sys/wait.h>

#include <climits>
#include <filesystem>
#include <memory>

#include "SettingsFixture.h"
#include "support/ChildProcess.h"

namespace qm::options {
namespace {

using platform::HKEY_CURRENT_USER;
using SettingsStoreTest = SettingsFixture;

// A loaded store; `loaded` is what its Load reported.
std::unique_ptr<SettingsStore> LoadedStore(Status& loaded) {
    // The store is held by pointer so that a test can run the destructor, and with it the last
    // save, at a chosen point through reset.
    auto store = std::make_unique<SettingsStore>(HKEY_CURRENT_USER, kSettingsKeyPath);
    loaded = store->Load();
    return store;
}

std::unique_ptr<SettingsStore> LoadedStore() {
    // For tests in which loading must succeed. A failed load is recorded but the test goes on,
    // because the ASSERT macros cannot be used in a function that returns a value.
    Status loaded;
    auto store = LoadedStore(loaded);
    EXPECT_TRUE(loaded.ok()) << loaded.Message();
    return store;
}

TEST_F(SettingsStoreTest, FirstRunWritesTheFifteenDefaultsIntoSixSubkeys) {
    Status loaded;
    auto store = LoadedStore(loaded);
    EXPECT_EQ(store->Entries().size(), 15u);
    EXPECT_EQ(store->GetString(Keys::kFirstKeyword), "// NOTE: ");
    EXPECT_EQ(store->GetString(Keys::kExtensions), ".cpp;.hpp;.hxx;.cxx;.c;.h;");
    EXPECT_EQ(store->GetInt(Keys::kParseTime), 10000);
    EXPECT_EQ(store->GetInt(Keys::kShowTime), 20000);
    // Load alone has created these subkeys: nothing was set and Save was not called, and the store
    // is still alive.
    EXPECT_EQ(StoredGroups(),
              (std::vector<std::string>{"findcopydlg", "keywords_optdlg", "search",
                                        "sorting_optdlg", "stldbg_optdlg", "stldbgdlg"}));
    EXPECT_NE(FileText().find("[HKEY_CURRENT_USER\\SOFTWARE\\Penwright\\Quilldesk Add-in\\search]\n"
                              "\"search1\"=\"// NOTE: \"\n"
                              "\"text1\"=\"Carefully read notes about code\"\n"),
              std::string::npos)
        << FileText();
    EXPECT_TRUE(loaded.ok());
}

TEST_F(SettingsStoreTest, LoadLowercasesAndSkipsOtherTypes) {
    WriteRegistry(
        "[KEY\\SEARCH]\n\"SEARCH1\"=\"TODO: \"\n\n"
        "[KEY\\findcopydlg]\n\"limit\"=dword:00000005\n\"matchcase\"=\"1\"\n\n"
        "[KEY\\Extra]\n\"Mixed\\Name\"=\"x\"\n\n"
        "[KEY]\n\"top\"=\"level\"\n");
    auto store = LoadedStore();
    EXPECT_EQ(store->GetString(Keys::kFirstKeyword), "TODO: ");
    // The stored limit is a DWORD of 5, not text, so it is passed over and the default 20 stands.
    EXPECT_EQ(store->GetString(Keys::kFindHistoryLimit), "20");
    EXPECT_EQ(store->GetString(Keys::kMatchCase), "1");
    // The group ends at the first backslash, so the rest, mixed\name, is the value's name although
    // it holds a backslash itself.
    EXPECT_EQ(store->GetString(SettingKey::FromText("extra\\mixed\\name")), "x");
    // An empty group before the backslash addresses a value that lies directly in the settings
    // key, not in a subkey.
    EXPECT_EQ(store->GetString(SettingKey::FromText("\\top")), "level");

    // The DWORD gives way to a text value at the next save.
    store->Save();
    EXPECT_NE(FileText().find("\"limit\"=\"20\""), std::string::npos) << FileText();
    EXPECT_NE(FileText().find("[HKEY_CURRENT_USER\\SOFTWARE\\Penwright\\Quilldesk Add-in]\n"
                              "\"top\"=\"level\"\n"),
              std::string::npos)
        << FileText();
}

TEST_F(SettingsStoreTest, AValueThatDoesNotFitIsSkippedAndItsGroupReadOn) {
    // The long value comes first in its group and the long name stands between two good values. A
    // loader that gave up at the first would miss matchcase, and one that gave up at the second
    // would miss up.
    WriteRegistry("[KEY\\findcopydlg]\n\"limit\"=\"" + std::string(9000, '7') +
                  "\"\n\"matchcase\"=\"1\"\n\"" + std::string(8200, 'n') +
                  "\"=\"long name\"\n\"up\"=\"1\"\n\n[KEY\\search]\n\"search1\"=\"FIXME\"\n");
    auto store = LoadedStore();
    EXPECT_EQ(store->GetString(Keys::kFindHistoryLimit), "20");
    EXPECT_EQ(store->GetString(Keys::kMatchCase), "1");
    EXPECT_EQ(store->GetString(Keys::kSearchUp), "1");
    EXPECT_EQ(store->GetString(Keys::kFirstKeyword), "FIXME");
    // Memory holds the default 20 for the limit here, and the end of the store must not put it
    // over the long text in the file.
    store.reset();
    EXPECT_NE(FileText().find(std::string(9000, '7')), std::string::npos);  // left alone
}

TEST_F(SettingsStoreTest, ReadingAnAbsentKeyGivesItsDefaultAndWritesNothing) {
    auto store = LoadedStore();
    // Three reads of absent keys and one Remove follow before the count is compared. It must drop
    // by exactly one, so a read that quietly added its key would show.
    const std::size_t entries = store->Entries().size();
    EXPECT_EQ(store->GetInt(Keys::kActiveLog), 0);
    EXPECT_EQ(store->GetString(SettingKey::FromText("nogroup\\never")), "");
    ASSERT_TRUE(store->Remove(Keys::kFindHistoryLimit).ok());
    EXPECT_EQ(store->GetInt(Keys::kFindHistoryLimit), 20);  // the default, not 0
    EXPECT_EQ(store->Entries().size(), entries - 1);
    // A key without a backslash names no group. The store accepts it in memory, but the file must
    // not receive it.
    store->SetString(SettingKey::FromText("nobackslash"), "memory only");
    store.reset();
    EXPECT_EQ(FileText().find("activelog"), std::string::npos) << FileText();
    EXPECT_EQ(FileText().find("never"), std::string::npos) << FileText();
    // The registry is asked for the value itself, with null buffers because only its existence
    // matters. Opening the group also shows that the subkey outlives the removed value.
    platform::RegKey group;
    ASSERT_EQ(platform::RegOpenKeyEx(HKEY_CURRENT_USER,
                                     (std::string(kSettingsKeyPath) + "\\findcopydlg").c_str(), 0,
                                     platform::KEY_READ, group.Put()),
              platform::ERROR_SUCCESS);
    EXPECT_EQ(platform::RegQueryValueEx(group.Get(), "limit", nullptr, nullptr, nullptr),
              platform::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FileText().find("memory only"), std::string::npos);
}

TEST_F(SettingsStoreTest, IntegersReadLikeAtol) {
    SettingsStore store(HKEY_CURRENT_USER, kSettingsKeyPath);
    struct Case {
        const char* text;
        int value;
    };
    // Leading blanks and one sign are accepted, reading stops at the first character that is no
    // digit, and text without a leading number gives 0. In "- 1" the blank after the sign ends the
    // number before it began. Values beyond int are held at its limits instead of wrapping round.
    const Case cases[] = {{"12abc", 12}, {"abc", 0},
                          {"", 0},       {"-7", -7},
                          {"  +3", 3},   {"99999999999", INT_MAX},
                          {"- 1", 0},    {"-99999999999", INT_MIN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        store.SetString(SettingKey::FromText("t\\v"), c.text);
        EXPECT_EQ(store.GetInt(SettingKey::FromText("t\\v")), c.value);
    }
    store.SetInt(SettingKey::FromText("t\\v"), -5);
    EXPECT_EQ(store.GetString(SettingKey::FromText("t\\v")), "-5");
}

TEST_F(SettingsStoreTest, ListsKeepTheirOrderPastNine) {
    SettingsStore store(HKEY_CURRENT_USER, kSettingsKeyPath);
    std::vector<std::string> twelve;
    for (int i = 1; i <= 12; ++i) {
        twelve.push_back("item " + std::to_string(i));
    }
    // Twelve items are needed to pass one digit: sorted as text, history10 would come before
    // history2 and the list would return in another order.
    store.SetList(Keys::kViewerHistory, twelve);
    EXPECT_EQ(store.GetList(Keys::kViewerHistory), twelve);

    store.SetList(Keys::kOutputColumns, {"a", "b", "c", "d", "e"});
    // Setting a shorter list overwrites only the places it has. Three new items over five leave
    // the old fourth and fifth, d and e, where they were.
    store.SetList(Keys::kOutputColumns, {"x", "y", "z"});
    EXPECT_EQ(store.GetList(Keys::kOutputColumns),
              (std::vector<std::string>{"x", "y", "z", "d", "e"}));
}

TEST_F(SettingsStoreTest, DeleteListReachesTheFileAtOnce) {
    {
        // The inner scope ends the store, and its destructor writes both lists to the file that
        // the next store loads.
        auto store = LoadedStore();
        store->SetList(Keys::kViewerHistory, {"h1", "h2"});
        store->SetList(Keys::kFindHistory, {"f1"});
    }
    auto store = LoadedStore();
    ASSERT_NE(FileText().find("\"history2\"=\"h2\""), std::string::npos);
    EXPECT_TRUE(store->DeleteList(Keys::kViewerHistory).ok());
    EXPECT_TRUE(store->GetList(Keys::kViewerHistory).empty());
    // Both lists name their values history1, history2 and so on, so the deletion must stay within
    // the group of the one list.
    EXPECT_EQ(store->GetList(Keys::kFindHistory), std::vector<std::string>{"f1"});
    // Without a save, the file no longer holds the list.
    EXPECT_EQ(FileText().find("\"h1\""), std::string::npos) << FileText();
    EXPECT_NE(FileText().find("\"history1\"=\"f1\""), std::string::npos);
}

TEST_F(SettingsStoreTest, ChangesReachTheNextStore) {
    {
        auto store = LoadedStore();
        store->SetString(Keys::kViewerFont, "Courier New,10");
        // No Save is called in this scope; the destructor has to write the changes.
        store->SetInt(Keys::kActiveOnly, 1);
    }
    auto store = LoadedStore();
    EXPECT_EQ(store->GetString(Keys::kViewerFont), "Courier New,10");
    EXPECT_EQ(store->GetInt(Keys::kActiveOnly), 1);
}

TEST_F(SettingsStoreTest, ReadOnlyRegistryLoadsButSaveThrows) {
    {
        auto store = LoadedStore();
        store->SetString(SettingKey::FromText("search\\search2"), "HACK");
    }
    // Compared after each round, so that a failed save is shown to leave the file exactly as it
    // was.
    const std::string before = FileText();
    struct Case {
        const char* what;
        std::string path;
        mode_t mode;
    };
    // A file without write permission and a folder without write permission must each stop a save
    // while the other one stays writable.
    const Case cases[] = {{"file", File(), 0400}, {"folder", dir_.Path().string(), 0500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::chmod(c.path.c_str(), c.mode), 0);
        Status loaded;
        auto store = LoadedStore(loaded);
        EXPECT_EQ(store->GetString(SettingKey::FromText("search\\search2")), "HACK");
        EXPECT_TRUE(loaded.ok());
        store->SetString(SettingKey::FromText("search\\search3"), "new");
        try {
            store->Save();
            ADD_FAILURE() << "Save did not throw";
        } catch (const SettingsStoreError& error) {
            // The text of what() is fixed, while the path that tells the user where to look is in
            // Detail.
            EXPECT_STREQ(error.what(), "Error! Cannot create registry key!");
            EXPECT_NE(error.Detail().find(File()), std::string::npos) << error.Detail();
        }
        store.reset();  // the destructor's save fails quietly
        EXPECT_EQ(FileText(), before);
        // Write permission must come back before the next round, or that round would test both
        // obstacles at once.
        ASSERT_EQ(::chmod(c.path.c_str(), c.path == File() ? 0600 : 0700), 0);
    }
}

TEST_F(SettingsStoreTest, AFirstRunThatCannotWriteReportsAndKeepsTheDefaults) {
    // No registry file exists yet, so in a folder without write permission the first run cannot
    // create one. Load has to report this through its Status and not by throwing.
    ASSERT_EQ(::chmod(dir_.Path().string().c_str(), 0500), 0);
    Status loaded;
    std::unique_ptr<SettingsStore> store;
    EXPECT_NO_THROW(store = LoadedStore(loaded));
    ASSERT_TRUE(store);
    EXPECT_FALSE(loaded.ok());
    // Searching backwards from position 0 can match only at the start, so this tests a prefix; the
    // rest of the message varies with the path.
    EXPECT_EQ(loaded.Message().rfind("the defaults could not be written: "
                                     "Error! Cannot create registry key! ",
                                     0),
              0u)
        << loaded.Message();
    EXPECT_NE(loaded.Message().find(File()), std::string::npos) << loaded.Message();
    EXPECT_EQ(store->GetInt(Keys::kParseTime), 10000);
    EXPECT_EQ(store->Entries().size(), 15u);
    EXPECT_FALSE(store->TrySave().ok());  // the defaults are still to be written
    // The destructor tries to save once more and must do so while the folder is still closed. With
    // the mode restored first, it could create the file that must not exist below.
    store.reset();
    ASSERT_EQ(::chmod(dir_.Path().string().c_str(), 0700), 0);
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(SettingsStoreTest, FailedGroupKeepsWhatWasWrittenBeforeIt) {
    // The groups are saved in this order. The second cannot be created, which ends the save: aaa
    // is already in the file and ccc is never tried.
    SettingsStore store(HKEY_CURRENT_USER, kSettingsKeyPath);
    store.SetString(SettingKey::FromText("aaa\\first"), "written");
    store.SetString(SettingKey::FromText(std::string(300, 'b') + "\\name"),
                    "too long a key name");  // refused
    store.SetString(SettingKey::FromText("ccc\\after"), "not reached");
    EXPECT_THROW(store.Save(), SettingsStoreError);
    EXPECT_NE(FileText().find("\"first\"=\"written\""), std::string::npos) << FileText();
    EXPECT_EQ(FileText().find("not reached"), std::string::npos);
    EXPECT_EQ(store.GetString(SettingKey::FromText("ccc\\after")),
              "not reached");  // memory is unchanged
}

TEST_F(SettingsStoreTest, AValueTheRegistryRefusesFailsTheSaveAndTheRestIsWritten) {
    // Unlike a group that cannot be created, a single refused value does not end the save. The
    // other values are written first and the error is thrown afterwards.
    auto store = LoadedStore();
    store->SetString(SettingKey::FromText("search\\bad\nname"),
                     "refused");  // a line break in the name
    store->SetString(SettingKey::FromText("search\\search9"), "written");
    try {
        store->Save();
        ADD_FAILURE() << "the refused value was dropped silently";
    } catch (const SettingsStoreError& error) {
        // The detail gives the full key, line break included, ahead of the reason.
        EXPECT_NE(error.Detail().find("search\\bad\nname: "), std::string::npos) << error.Detail();
    }
    EXPECT_NE(FileText().find("\"search9\"=\"written\""), std::string::npos) << FileText();
    EXPECT_THROW(store->Save(), SettingsStoreError);  // still to be saved, still refused
    store->SetString(SettingKey::FromText("search\\bad\nname"), "");
    // Once the entry is gone from memory, nothing refused is left to save.
    EXPECT_TRUE(store->Remove(SettingKey::FromText("search\\bad\nname")).ok());
    EXPECT_NO_THROW(store->Save());
}

TEST_F(SettingsStoreTest, StoresInTwoProcessesKeepEachOthersChanges) {
    { LoadedStore(); }
    // The defaults are in the file before the children start, so each child changes one value
    // only. Whichever saves last may have loaded before the other wrote, and must still not drop
    // the other's value.
    std::vector<pid_t> children;
    for (const char* key : {"search\\search2", "search\\search3"}) {
        children.push_back(test::ForkChild([key] {
            auto store = LoadedStore();
            store->SetString(SettingKey::FromText(key), key);
            return 0;  // the destructor saves
        }));
    }
    for (pid_t child : children) {
        int status = test::WaitChild(child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    auto store = LoadedStore();
    EXPECT_EQ(store->GetString(SettingKey::FromText("search\\search2")), "search\\search2");
    EXPECT_EQ(store->GetString(SettingKey::FromText("search\\search3")), "search\\search3");
}

TEST_F(SettingsStoreTest, UnreadableFileKeepsDefaultsAndIsNotOverwritten) {
    WriteRegistry("[KEY\\search]\n\"search1\"=\"mine\"\n\"search2\"=\"trunc");
    const std::string before = FileText();
    Status loaded;
    auto store = LoadedStore(loaded);
    // The line with "mine" is intact, but a file with an error is not used in part: the default
    // stands.
    EXPECT_EQ(store->GetString(Keys::kFirstKeyword), "// NOTE: ");
    EXPECT_EQ(loaded.Message(), File() + ":5: text value without closing quote");
    EXPECT_THROW(store->Save(), SettingsStoreError);
    // The destructor's own attempt must spare the unreadable file too, just as the explicit Save
    // did.
    store.reset();
    EXPECT_EQ(FileText(), before);
}

}  // namespace
}  // namespace qm::options
