/*
 * Checks which module files are accepted for loading, judged by path, ELF header, owner,
 * permissions and entry points. Most tests copy the probe module into a temporary folder and spoil
 * one property of the copy. CheckModuleFile returns the canonical path or a refusal, and
 * LoadModule with a list of entry points must agree with it. A second module, whose constructor
 * aborts the process, shows that a refusal comes before any code of the module runs.
 */
#include <elf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/dynlib/DynLib.h"
#include "platform/dynlib/TrustedModule.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace qm::platform {
namespace {

namespace fs = std::filesystem;

// A copy of `module` in `folder` (made with `mode`), its bytes changed by `edit`.
std::string Copy(const fs::path& folder, const char* module,
                 const std::function<void(std::string&)>& edit = {}, mode_t mode = 0755) {
    fs::create_directories(folder);
    std::string bytes = test::ReadBytes(module);
    // An empty function tests false, so without an edit the bytes are copied as they are.
    if (edit) {
        edit(bytes);
    }
    const fs::path file = folder / fs::path(module).filename();
    test::WriteBytes(file, bytes);
    // The mode is set explicitly after writing, so the process's umask cannot take away the write
    // bits that some cases depend on.
    fs::permissions(file, static_cast<fs::perms>(mode));
    return file.string();
}

// One way to spoil a module. The path is made by a function because each case gets its own
// temporary folder, which does not exist yet when the table is built.
struct RefusalCase {
    const char* name;
    std::function<std::string(const test::TempDir&)> make;  // the path to load
    std::vector<std::string_view> entryPoints;
    const char* reason;
};

TEST(TrustedModule, RefusesEveryModuleItCannotTrustWithoutRunningIt) {
    const std::vector<RefusalCase> cases = {
        {"relative path",
         [](const test::TempDir&) { return std::string("probe.mod"); },
         {},
         "only from an absolute path"},
        {"missing",
         [](const test::TempDir& d) { return d.Dir() + "none.mod"; },
         {},
         "No such file"},
        {"truncated",
         [](const test::TempDir& d) {
             return Copy(d.Path(), QM_PROBE_MODULE, [](std::string& b) { b.resize(b.size() / 2); });
         },
         {},
         "not a complete shared object"},
        {"a few bytes",
         [](const test::TempDir& d) {
             // 20 bytes keep the ELF magic but fall short of the 64 bytes of a 64-bit ELF header,
             // so a check that read on after the magic would run past the end.
             return Copy(d.Path(), QM_PROBE_MODULE, [](std::string& b) { b.resize(20); });
         },
         {},
         "not a complete shared object"},
        {"text",
         [](const test::TempDir& d) { return d.Write("junk.mod", "not a module").string(); },
         {},
         "no ELF header"},
        {"another machine",
         [](const test::TempDir& d) {
             // Byte 18 starts e_machine, after 16 bytes of e_ident and 2 of e_type. The XOR
             // changes the value whatever the build machine is: for x86-64, 0x3e becomes 0x41.
             return Copy(d.Path(), QM_PROBE_MODULE, [](std::string& b) { b[18] ^= 0x7f; });
         },
         {},
         "another machine"},
        {"another class",
         [](const test::TempDir& d) {
             return Copy(d.Path(), QM_PROBE_MODULE, [](std::string& b) {
                 // The class is flipped rather than set, so the copy is foreign to both 32-bit and
                 // 64-bit builds.
                 b[EI_CLASS] = b[EI_CLASS] == ELFCLASS64 ? ELFCLASS32 : ELFCLASS64;
             });
         },
         {},
         "another machine"},
        {"not a shared object",
         [](const test::TempDir& d) {
             // Byte 16 is the low byte of a little-endian e_type; ET_EXEC marks a program where a
             // shared object has ET_DYN.
             return Copy(d.Path(), QM_PROBE_MODULE, [](std::string& b) { b[16] = ET_EXEC; });
         },
         {},
         "not a shared object"},
        {"writable by all",
         [](const test::TempDir& d) { return Copy(d.Path(), QM_PROBE_MODULE, {}, 0757); },
         {},
         "writable by others"},
        {"writable by the group",
         [](const test::TempDir& d) { return Copy(d.Path(), QM_PROBE_MODULE, {}, 0775); },
         {},
         "writable by others"},
        {"in a folder writable by all",
         [](const test::TempDir& d) {
             // The file keeps mode 0755 and just its folder is opened up: whoever can write to the
             // folder could swap the file, so the folder's mode counts too.
             std::string file = Copy(d.Path() / "open", QM_PROBE_MODULE);
             fs::permissions(d.Path() / "open", static_cast<fs::perms>(0777));
             return file;
         },
         {},
         "is writable by others"},
        {"without the entry point",
         [](const test::TempDir& d) { return Copy(d.Path(), QM_PROBE_MODULE); },
         {"ProbeAnswer", "DllGetClassObject"},
         "it has no DllGetClassObject"},
        {"a foreign module whose constructor would crash",
         [](const test::TempDir& d) { return Copy(d.Path(), QM_CRASHING_MODULE); },
         {"DllGetClassObject"},
         "it has no DllGetClassObject"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::string path = c.make(dir);
        StatusOr<std::string> checked = CheckModuleFile(path, c.entryPoints);
        ASSERT_FALSE(checked.ok());
        EXPECT_NE(checked.status().Message().find(c.reason), std::string::npos)
            << checked.status().Message();
        EXPECT_NE(checked.status().Message().find(path), std::string::npos)
            << "the refusal names the file: " << checked.status().Message();
        // The loader must refuse the same file. For the crashing module this is the real proof:
        // had it been mapped with its constructors run, abort would have ended the whole test
        // program here.
        EXPECT_FALSE(LoadModule(path, c.entryPoints).ok());
    }
}

TEST(TrustedModule, RefusesAModuleOfAnotherUser) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    test::TempDir dir;
    const std::string file = Copy(dir.Path(), QM_PROBE_MODULE);
    // 65534 merely serves as an id other than root's, under which the test runs.
    ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    StatusOr<std::string> checked = CheckModuleFile(file);
    ASSERT_FALSE(checked.ok());
    EXPECT_NE(checked.status().Message().find("belongs to another user"), std::string::npos);
    // The file goes back to root before the folder is given away, so the second refusal can come
    // from the folder alone.
    ASSERT_EQ(::chown(file.c_str(), 0, 0), 0);
    ASSERT_EQ(::chown(dir.Path().c_str(), 65534, 65534), 0);
    checked = CheckModuleFile(file);
    ASSERT_FALSE(checked.ok());
    EXPECT_NE(checked.status().Message().find("the folder " + dir.Path().string()),
              std::string::npos)
        << checked.status().Message();
}

TEST(TrustedModule, LoadsASoundModuleByItsCanonicalPathAlsoThroughALink) {
    test::TempDir dir;
    const std::string file = Copy(dir.Path() / "lib", QM_PROBE_MODULE);
    // A link in a folder anyone may write to: what is checked and loaded is
    // the file it leads to, in folders that pass.
    fs::create_directories(dir.Path() / "open");
    fs::permissions(dir.Path() / "open", static_cast<fs::perms>(0777));
    fs::create_symlink(file, dir.Path() / "open" / "link.mod");
    const std::string_view entry[] = {"ProbeAnswer"};

    StatusOr<std::string> checked = CheckModuleFile((dir.Path() / "open/link.mod").string(), entry);
    ASSERT_TRUE(checked.ok()) << checked.status().Message();
    // The result is the file the link leads to, not the path asked for. Loading by this path keeps
    // a later change of the link from mattering.
    EXPECT_EQ(*checked, fs::canonical(file).string());

    StatusOr<Library> loaded = LoadModule((dir.Path() / "open/link.mod").string(), entry);
    ASSERT_TRUE(loaded.ok()) << loaded.status().Message();
    auto answer = loaded->Function<int (*)()>("ProbeAnswer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
}

}  // namespace
}  // namespace qm::platform
