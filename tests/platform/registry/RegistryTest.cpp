#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "RegistryFixture.h"
#include "support/ChildProcess.h"

namespace qm::platform {
namespace {

using RegistryTest = RegistryFixture;

TEST_F(RegistryTest, CreateSetQueryAndFileForm) {
    RegKey key;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\Penwright\\Test", 0, KEY_ALL_ACCESS,
                             key.Put(), &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    // Backslash and quote both need an escape in the file, so this value tests the saved form
    // below and the way back through the parser.
    ASSERT_EQ(SetText(key.Get(), "Name", "C:\\dir \"quoted\""), ERROR_SUCCESS);
    DWORD ten = 10;
    ASSERT_EQ(RegSetValueEx(key.Get(), "count", REG_DWORD, reinterpret_cast<BYTE*>(&ten), 4),
              ERROR_SUCCESS);

    std::string text = FileText();
    // With a start position of 0, rfind can match only at the very beginning, which makes this a
    // prefix test.
    EXPECT_EQ(text.rfind("REGEDIT4\n", 0), 0u);
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\SOFTWARE\\Penwright\\Test]\n"
                        "\"Name\"=\"C:\\\\dir \\\"quoted\\\"\"\n"
                        "\"count\"=dword:0000000a\n"),
              std::string::npos)
        << text;
    struct stat st {};
    ASSERT_EQ(::stat(File().c_str(), &st), 0);
    // The mask drops the file type bits; what remains must let the owner read and write and give
    // group and others nothing.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Names are matched ignoring case, and keep the case they were made with.
    RegKey again;
    ASSERT_EQ(
        RegOpenKeyEx(HKEY_CURRENT_USER, "software\\PENWRIGHT\\test", 0, KEY_READ, again.Put()),
        ERROR_SUCCESS);
    EXPECT_EQ(QueryText(again.Get(), "NAME"), "C:\\dir \"quoted\"");
    char name[16];
    // Goes in as the buffer's capacity and comes back as the name's length without the NUL: 16 in,
    // 4 out for "Name".
    DWORD nameSize = sizeof name;
    ASSERT_EQ(RegEnumValue(again.Get(), 0, name, &nameSize, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_STREQ(name, "Name");
    EXPECT_EQ(nameSize, 4u);

    // A third spelling of the path must find the existing key instead of adding one beside it.
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Penwright\\TEST", 0, KEY_ALL_ACCESS,
                             key.Put(), &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
}

TEST_F(RegistryTest, AKeyNestedDeeperThanTheStackIsReadWrittenAndDeleted) {
    for (const int depth : {3000, 100000}) {
        SCOPED_TRACE(depth);
        std::string path;
        for (int i = 0; i < depth; ++i) {
            path += "\\k";
        }
        {
            std::ofstream(File(), std::ios::binary | std::ios::trunc)
                << "REGEDIT4\n\n[HKEY_CURRENT_USER" << path << "]\n\"deep\"=\"here\"\n\n";
        }
        const std::size_t before = FileText().size();
        RegKey other;
        ASSERT_EQ(
            RegCreateKeyEx(HKEY_CURRENT_USER, "Other", 0, KEY_ALL_ACCESS, other.Put(), nullptr),
            ERROR_SUCCESS);
        ASSERT_EQ(SetText(other.Get(), "v", "1"), ERROR_SUCCESS);
        // Each key's path once: the file grows by the new key, not by the
        // depth times the path.
        EXPECT_LT(FileText().size(), before + 100);
        RegKey deep;
        ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, path.substr(1).c_str(), 0, KEY_READ, deep.Put()),
                  ERROR_SUCCESS);
        EXPECT_EQ(QueryText(deep.Get(), "deep"), "here");
        deep.Close();
        ASSERT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "k"), ERROR_SUCCESS);
        EXPECT_EQ(FileText().find("deep"), std::string::npos);
    }
}

TEST_F(RegistryTest, EnumerationFailsLikeThePlatform) {
    RegKey key;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "S", 0, KEY_ALL_ACCESS, key.Put(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(SetText(key.Get(), "abcd", "12345"), ERROR_SUCCESS);
    RegKey sub;
    ASSERT_EQ(RegCreateKeyEx(key.Get(), "zeta", 0, KEY_ALL_ACCESS, sub.Put(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegCreateKeyEx(key.Get(), "Alpha", 0, KEY_ALL_ACCESS, sub.Put(), nullptr),
              ERROR_SUCCESS);

    // The value "abcd" holds "12345", so the name needs 5 bytes and the data 6, each with its NUL.
    // A sizeOut of 0 means that the returned size is not checked.
    struct Case {
        const char* what;
        DWORD nameSize;
        DWORD dataSize;
        bool withData;
        LONG expected;
        DWORD sizeOut;
    };
    const Case cases[] = {
        {"fits exactly", 5, 6, true, ERROR_SUCCESS, 6},
        {"name without room for NUL", 4, 6, true, ERROR_MORE_DATA, 0},
        {"data one short", 5, 5, true, ERROR_MORE_DATA, 6},
        {"size query only", 5, 0, false, ERROR_SUCCESS, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char name[64];
        BYTE data[64];
        DWORD nameSize = c.nameSize;
        DWORD dataSize = c.dataSize;
        DWORD type = 0;
        // A null data pointer asks for the size alone, so a dataSize of 0 is no error then and
        // comes back as 6.
        LONG rc = RegEnumValue(key.Get(), 0, name, &nameSize, &type, c.withData ? data : nullptr,
                               &dataSize);
        EXPECT_EQ(rc, c.expected);
        if (c.sizeOut != 0) {
            EXPECT_EQ(dataSize, c.sizeOut);
        }
    }
    char name[64];
    DWORD nameSize = sizeof name;
    // The key has a single value at index 0, so index 1 is already past the end.
    EXPECT_EQ(RegEnumValue(key.Get(), 1, name, &nameSize, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);

    std::vector<std::string> subkeys;
    for (DWORD i = 0;; ++i) {
        // The call overwrites nameSize with the length it found, so the capacity is set again each
        // time. Without this, the call after "Alpha" would be offered only 5 of the 64 bytes.
        nameSize = sizeof name;
        if (RegEnumKeyEx(key.Get(), i, name, &nameSize) != ERROR_SUCCESS) {
            break;
        }
        subkeys.emplace_back(name, nameSize);
    }
    // "zeta" was created first, so the listing does not follow the order of creation.
    EXPECT_EQ(subkeys, (std::vector<std::string>{"Alpha", "zeta"}));
    // "Alpha" has five letters, and five bytes leave no room for its NUL.
    nameSize = 5;
    EXPECT_EQ(RegEnumKeyEx(key.Get(), 0, name, &nameSize), ERROR_MORE_DATA);
}

TEST_F(RegistryTest, AccessRightsAndMissingKeys) {
    RegKey key;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Nowhere", 0, KEY_READ, key.Put()),
              ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "A\\B", 0, KEY_ALL_ACCESS, key.Put(), nullptr),
              ERROR_SUCCESS);
    RegKey reader;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "A\\B", 0, KEY_READ, reader.Put()), ERROR_SUCCESS);
    // Rights belong to the handle, not to the key: the same key is open with full access through
    // the other handle.
    EXPECT_EQ(SetText(reader.Get(), "x", "1"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCloseKey(HKEY{12345}), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegDeleteValue(key.Get(), "missing"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "A"), ERROR_ACCESS_DENIED);  // has a subkey

    // The tree is removed while a handle to A\B is still open. Using that handle then gives
    // ERROR_KEY_DELETED, while opening the path anew gives ERROR_FILE_NOT_FOUND.
    ASSERT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "A"), ERROR_SUCCESS);
    EXPECT_EQ(SetText(key.Get(), "x", "1"), ERROR_KEY_DELETED);
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "A", 0, KEY_READ, reader.Put()),
              ERROR_FILE_NOT_FOUND);
    // The pattern has no closing bracket, so a leftover section for the subkey A\B would be caught
    // as well.
    EXPECT_EQ(FileText().find("[HKEY_CURRENT_USER\\A"), std::string::npos);
}

TEST_F(RegistryTest, DefaultValueAndValueWithNul) {
    RegKey key;
    ASSERT_EQ(
        RegCreateKeyEx(HKEY_CLASSES_ROOT, "CLSID\\{1}", 0, KEY_ALL_ACCESS, key.Put(), nullptr),
        ERROR_SUCCESS);
    // A null name stands for the key's default value, which the file writes as @ and which the
    // query below reaches with an empty name.
    ASSERT_EQ(SetText(key.Get(), nullptr, "the default"), ERROR_SUCCESS);
    EXPECT_NE(FileText().find("@=\"the default\""), std::string::npos);
    // The explicit length keeps what follows the inner NUL: five characters and the literal's own
    // terminator make 6 bytes. Built from the pointer alone, the string would end after "ab".
    const std::string withNul("ab\0cd", 6);
    ASSERT_EQ(RegSetValueEx(key.Get(), "nul", REG_SZ, reinterpret_cast<const BYTE*>(withNul.data()),
                            static_cast<DWORD>(withNul.size())),
              ERROR_SUCCESS);

    RegistryUseFile(File());  // forget everything cached: read the file anew
    RegKey again;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "CLSID\\{1}", 0, KEY_READ, again.Put()),
              ERROR_SUCCESS);
    EXPECT_EQ(QueryText(again.Get(), ""), "the default");
    BYTE data[16];
    DWORD size = sizeof data;
    ASSERT_EQ(RegQueryValueEx(again.Get(), "nul", nullptr, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), withNul);
}

TEST_F(RegistryTest, LongNamesFailEnumerationButNotTheFile) {
    // A 9000-letter name cannot fit the 8192-byte buffer, so index 0 fails. Index 1 must still
    // work, which lets a caller step over the long name, and a query by name has no such limit.
    std::string longName(9000, 'n');
    dir_.Write("registry.reg",
               "REGEDIT4\n\n[HKEY_CURRENT_USER\\S]\n\"" + longName + "\"=\"v\"\n\"short\"=\"w\"\n");
    RegKey key;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "S", 0, KEY_ALL_ACCESS, key.Put()), ERROR_SUCCESS);
    std::vector<char> name(8192);
    DWORD nameSize = 8192;
    EXPECT_EQ(RegEnumValue(key.Get(), 0, name.data(), &nameSize, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);
    nameSize = 8192;
    EXPECT_EQ(RegEnumValue(key.Get(), 1, name.data(), &nameSize, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(QueryText(key.Get(), longName.c_str()), "v");
}

TEST_F(RegistryTest, UnreadableFileFailsNamingFileAndLineAndStaysUntouched) {
    const Status absent = CheckRegistryFile();
    EXPECT_TRUE(absent) << absent.Message();  // an absent file is an empty registry
    const std::string bad = "REGEDIT4\n[HKEY_CURRENT_USER\\S]\n\"a\"=\"1\"\nthis is junk\n";
    dir_.Write("registry.reg", bad);
    RegKey key;
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "S", 0, KEY_ALL_ACCESS, key.Put(), nullptr),
              ERROR_BADDB);
    EXPECT_EQ(RegistryLastError(), File() + ":4: line is neither a [key] nor a \"value\"=");
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "S", 0, KEY_READ, key.Put()), ERROR_BADDB);
    EXPECT_EQ(RegistryCheck(), ERROR_BADDB);
    const Status checked = CheckRegistryFile();
    EXPECT_FALSE(checked);
    EXPECT_EQ(checked.Message(), File() + ":4: line is neither a [key] nor a \"value\"=");
    EXPECT_EQ(FileText(), bad);
}

TEST_F(RegistryTest, AFifoIsRefusedWithoutBlockingAndStaysAFifo) {
    ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
    // In a child, so that a call that blocks on the FIFO shows as a hang.
    pid_t child = test::ForkChild([this] {
        RegKey key;
        if (RegistryCheck() != ERROR_CANTREAD ||
            RegistryLastError() != File() + ": not a regular file" ||
            CheckRegistryFile().Message() != File() + ": not a regular file" ||
            RegCreateKeyEx(HKEY_CURRENT_USER, "S", 0, KEY_ALL_ACCESS, key.Put(), nullptr) !=
                ERROR_CANTREAD ||
            RegOpenKeyEx(HKEY_CURRENT_USER, "S", 0, KEY_READ, key.Put()) != ERROR_CANTREAD) {
            return 1;
        }
        return 0;
    });
    std::optional<int> status = test::WaitChildAtMost(child, 30000);
    ASSERT_TRUE(status.has_value()) << "blocked on the FIFO";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    struct stat st {};
    ASSERT_EQ(::lstat(File().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(RegistryTest, AFifoAtTheOldTemporaryNameIsNeitherOpenedNorReplaced) {
    ASSERT_EQ(::mkfifo((File() + ".tmp").c_str(), 0600), 0);
    pid_t child = test::ForkChild([] {
        RegKey key;
        LONG rc = RegCreateKeyEx(HKEY_CURRENT_USER, "S", 0, KEY_ALL_ACCESS, key.Put(), nullptr);
        return rc == ERROR_SUCCESS ? 0 : 1;
    });
    std::optional<int> status = test::WaitChildAtMost(child, 30000);
    ASSERT_TRUE(status.has_value()) << "blocked on the FIFO";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    struct stat st {};
    ASSERT_EQ(::lstat((File() + ".tmp").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_NE(FileText().find("[HKEY_CURRENT_USER\\S]"), std::string::npos) << FileText();
}

TEST_F(RegistryTest, ReadOnlyFileOrFolderRefusesWrites) {
    RegKey key;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "S", 0, KEY_ALL_ACCESS, key.Put(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(SetText(key.Get(), "a", "1"), ERROR_SUCCESS);
    const std::string before = FileText();
    struct Case {
        const char* what;
        std::string path;
        mode_t mode;
    };
    // The first case takes write permission from the file itself, the second only from its folder.
    // The second must fail too, since a save puts a temp file in that folder and renames it.
    const Case cases[] = {{"file", File(), 0400}, {"folder", dir_.Path().string(), 0500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        struct stat st {};
        // The mode is kept so that it can be put back at the end; otherwise the folder case would
        // start with a file that is still read-only.
        ASSERT_EQ(::stat(c.path.c_str(), &st), 0);
        ASSERT_EQ(::chmod(c.path.c_str(), c.mode), 0);
        RegKey writer;
        EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "S", 0, KEY_ALL_ACCESS, writer.Put()),
                  ERROR_ACCESS_DENIED);
        // This handle was opened for writing before the mode changed, so the refusal has to come
        // from the write and not only from opening a key.
        EXPECT_EQ(SetText(key.Get(), "a", "2"), ERROR_ACCESS_DENIED);
        EXPECT_NE(RegistryLastError().find(File()), std::string::npos) << RegistryLastError();
        RegKey reader;
        ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "S", 0, KEY_READ, reader.Put()), ERROR_SUCCESS);
        EXPECT_EQ(QueryText(reader.Get(), "a"), "1");
        EXPECT_EQ(FileText(), before);
        // st_mode also carries the file type, which chmod does not take, so only the permission
        // bits are passed on.
        ASSERT_EQ(::chmod(c.path.c_str(), st.st_mode & 07777), 0);
    }
}

TEST_F(RegistryTest, ALinkedFileIsWrittenThroughTheLink) {
    // The real file lives in a subfolder, away from the link. Renaming a temp file onto the link
    // itself would turn it into a regular file and leave the target without the change.
    std::string target = dir_.Dir() + "dotfiles/registry.reg";
    dir_.Write("dotfiles/registry.reg", "REGEDIT4\n");
    ASSERT_EQ(::symlink(target.c_str(), File().c_str()), 0);
    RegKey key;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "L", 0, KEY_ALL_ACCESS, key.Put(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(SetText(key.Get(), "a", "1"), ERROR_SUCCESS);
    struct stat st {};
    // lstat looks at the link and not at its target, so it can tell whether the link survived.
    ASSERT_EQ(::lstat(File().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_NE(FileText().find("\"a\"=\"1\""), std::string::npos);
}

TEST_F(RegistryTest, ADanglingLinkStaysAndTheFileIsMadeWhereItLeads) {
    ASSERT_EQ(::symlink("dotfiles/made.reg", File().c_str()), 0);
    std::filesystem::create_directories(dir_.Path() / "dotfiles");
    RegKey key;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "L", 0, KEY_ALL_ACCESS, key.Put(), nullptr),
              ERROR_SUCCESS);
    struct stat st {};
    ASSERT_EQ(::lstat(File().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_NE(FileText().find("[HKEY_CURRENT_USER\\L]"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir_.Dir() + "dotfiles/made.reg.lock"));
    EXPECT_FALSE(std::filesystem::exists(File() + ".lock"));
}

TEST_F(RegistryTest, NoLockFileBesideWhatIsNoSettingsFileOrInAReadOnlyFolder) {
    ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
    EXPECT_EQ(RegistryCheck(), ERROR_CANTREAD);
    RegKey key;
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "S", 0, KEY_ALL_ACCESS, key.Put(), nullptr),
              ERROR_CANTREAD);
    EXPECT_FALSE(std::filesystem::exists(File() + ".lock"));
    ASSERT_EQ(::unlink(File().c_str()), 0);

    dir_.Write("registry.reg", "REGEDIT4\n\n[HKEY_CURRENT_USER\\S]\n\"a\"=\"1\"\n\n");
    ASSERT_EQ(::chmod(dir_.Path().c_str(), 0500), 0);
    RegKey reader;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "S", 0, KEY_READ, reader.Put()), ERROR_SUCCESS);
    EXPECT_EQ(QueryText(reader.Get(), "a"), "1");
    EXPECT_FALSE(std::filesystem::exists(File() + ".lock"));
    ASSERT_EQ(::chmod(dir_.Path().c_str(), 0700), 0);
}

// Another program's lock: an open of the lock file of its own, as a second
// process has.
class HeldLock {
public:
    explicit HeldLock(const std::string& file)
        : fd_(::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX) == 0;
    }
    ~HeldLock() { Release(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    bool Held() const { return held_; }
    void Release() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

private:
    int fd_;
    bool held_ = false;
};

TEST_F(RegistryTest, ALockHeldElsewhereIsWaitedForABoundedTimeWithANotice) {
    RegKey key;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "S", 0, KEY_ALL_ACCESS, key.Put(), nullptr),
              ERROR_SUCCESS);
    struct Case {
        const char* name;
        bool releaseAtTheNotice;
        LONG result;
    };
    const Case cases[] = {{"released while it waits", true, ERROR_SUCCESS},
                          {"kept", false, ERROR_LOCK_VIOLATION}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldLock other(File());
        ASSERT_TRUE(other.Held());
        std::vector<std::string> notices;
        RegistrySetLockWait({std::chrono::milliseconds(c.releaseAtTheNotice ? 60000 : 300),
                             std::chrono::milliseconds(50), [&](const std::string& text) {
                                 notices.push_back(text);
                                 if (c.releaseAtTheNotice) {
                                     other.Release();
                                 }
                             }});
        EXPECT_EQ(SetText(key.Get(), "a", c.name), c.result);
        RegistrySetLockWait({});
        // The notice came while the call still waited for the lock.
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find("waiting for the settings lock " + File() + ".lock"),
                  std::string::npos)
            << notices[0];
        if (c.result != ERROR_SUCCESS) {
            EXPECT_NE(
                RegistryLastError().find(File() + ".lock: another program holds the settings lock"),
                std::string::npos)
                << RegistryLastError();
            EXPECT_EQ(FileText().find(c.name), std::string::npos);
        } else {
            EXPECT_NE(FileText().find(c.name), std::string::npos);
        }
    }
}

TEST_F(RegistryTest, BatchWritesOnceAndThreadsLoseNothing) {
    RegKey key;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "T", 0, KEY_ALL_ACCESS, key.Put(), nullptr),
              ERROR_SUCCESS);
    {
        // Until Commit the change shows through the API but not in the file; the checks inside
        // this block depend on that order.
        RegistryBatch batch;
        ASSERT_EQ(SetText(key.Get(), "in batch", "1"), ERROR_SUCCESS);
        EXPECT_EQ(FileText().find("in batch"), std::string::npos);
        EXPECT_EQ(QueryText(key.Get(), "in batch"), "1");
        EXPECT_EQ(batch.Commit(), ERROR_SUCCESS);
    }
    EXPECT_NE(FileText().find("\"in batch\"=\"1\""), std::string::npos);

    // Four threads with 25 values each make 100 distinct names, all written through one shared
    // handle.
    constexpr int kThreads = 4;
    constexpr int kValues = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&key, t] {
            for (int i = 0; i < kValues; ++i) {
                std::string name = "t" + std::to_string(t) + "v" + std::to_string(i);
                EXPECT_EQ(SetText(key.Get(), name.c_str(), name), ERROR_SUCCESS);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Makes the reads below come from the file and not from memory. The handle opened before this
    // call is used after it, so it has to stay usable across the reload.
    RegistryUseFile(File());
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kValues; ++i) {
            std::string name = "t" + std::to_string(t) + "v" + std::to_string(i);
            EXPECT_EQ(QueryText(key.Get(), name.c_str()), name);
        }
    }
}

}  // namespace
}  // namespace qm::platform
