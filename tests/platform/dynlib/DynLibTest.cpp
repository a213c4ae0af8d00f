/*
 * Exercises module loading, symbol lookup and section reading against a small probe module built
 * beside the tests, whose path comes in as QM_PROBE_MODULE. The loader is covered twice:
 * LoadLibrary returns a null handle and leaves its reason in DynLibLastError, while LoadModule
 * returns the reason in its status. ReadModuleSection takes a path and needs no loaded module.
 * Junk files, folders and pipes are made in temporary folders to provoke refusals.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/dynlib/DynLib.h"
#include "platform/dynlib/ModuleSection.h"
#include "support/TempDir.h"

namespace qm::platform {
namespace {

TEST(DynLib, LoadsAModuleCallsItAndNamesItsFile) {
    Library probe(LoadLibrary(QM_PROBE_MODULE));
    ASSERT_TRUE(probe) << DynLibLastError();
    auto answer = probe.Function<int (*)()>("ProbeAnswer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    // A failed lookup gives null and also leaves a text for DynLibLastError, which the next line
    // reads.
    EXPECT_EQ(probe.Function<int (*)()>("Missing"), nullptr);
    EXPECT_FALSE(DynLibLastError().empty());
    // Both sides are made canonical, so links or dots in the build path do not make equal files
    // look different.
    EXPECT_EQ(std::filesystem::canonical(GetModuleFileName(probe.Get())),
              std::filesystem::canonical(QM_PROBE_MODULE));
    // A loaded module is found by its bare file name, ignoring case.
    EXPECT_EQ(GetModuleHandle("PROBE.MOD"), probe.Get());
    EXPECT_EQ(std::filesystem::canonical(ModuleFileOfAddress(reinterpret_cast<void*>(answer))),
              std::filesystem::canonical(QM_PROBE_MODULE));
}

TEST(DynLib, FindsTheProgramItselfButNoModuleThatIsNotLoaded) {
    EXPECT_NE(GetModuleHandle("qm_platform_dynlib_tests"), nullptr);
    EXPECT_EQ(GetModuleHandle("probe-never-loaded.mod"), nullptr);
    // Any address inside a module will do; here it is that of a function the test itself links to.
    EXPECT_FALSE(ModuleFileOfAddress(reinterpret_cast<const void*>(&GetModuleHandle)).empty());
}

TEST(DynLib, LoadsOnlyRegularFiles) {
    test::TempDir dir;
    std::string fifo = dir.Dir() + "AIC.mod";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(LoadLibrary(fifo), nullptr);  // would block in open() otherwise
    EXPECT_EQ(LoadLibrary(dir.Dir()), nullptr);
    EXPECT_EQ(LoadLibrary(dir.Write("junk.mod", "not a module").string()), nullptr);
    EXPECT_FALSE(DynLibLastError().empty());
    EXPECT_EQ(LoadLibrary("no-such-module-anywhere.mod"), nullptr);
}

TEST(DynLib, LoadModuleSaysWhyAModuleCannotBeLoaded) {
    StatusOr<Library> probe = LoadModule(QM_PROBE_MODULE);
    ASSERT_TRUE(probe) << probe.status().Message();
    EXPECT_NE(probe->Function<int (*)()>("ProbeAnswer"), nullptr);
    test::TempDir dir;
    const std::string junk = dir.Write("junk.mod", "not a module").string();
    struct Case {
        std::string file;
        std::string reason;  // a part of it
    };
    // For the folder the whole reason is fixed; for the other two just the file name must appear,
    // so the wording of the rest is left open.
    const Case cases[] = {
        {dir.Dir(), dir.Dir() + ": Is a directory"},
        {junk, junk},
        {"no-such-module-anywhere.mod", "no-such-module-anywhere.mod"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        StatusOr<Library> library = LoadModule(c.file);
        EXPECT_FALSE(library);
        EXPECT_NE(library.status().Message().find(c.reason), std::string::npos)
            << library.status().Message();
    }
}

TEST(ModuleSection, ReadsANamedSectionOfAModuleFile) {
    StatusOr<std::string> probe = ReadModuleSection(QM_PROBE_MODULE, ".qm_probe");
    ASSERT_TRUE(probe) << probe.status().Message();
    // The section holds a C array of 15 bytes, 14 characters and a closing NUL. Since a
    // std::string of 15 bytes would not equal this text, the reader must drop the NUL.
    EXPECT_EQ(*probe, "probe resource");
    test::TempDir dir;
    struct Case {
        std::string path;
        std::string section;
        std::string reason;
    };
    // The ELF magic is split into two literals because E is a hex digit: written in one piece, the
    // escape would run on as \x7fE. The reasons are compared whole, so the messages must not
    // contain the path.
    const Case cases[] = {
        {QM_PROBE_MODULE, ".qm_none", "no section .qm_none"},
        {dir.Write("text",
                   "\x7f"
                   "ELF short")
             .string(),
         ".qm_probe", "not a 64-bit ELF file"},
        {dir.Dir() + "missing", ".qm_probe", "No such file or directory"},
        {dir.Dir(), ".qm_probe", "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        StatusOr<std::string> section = ReadModuleSection(c.path, c.section);
        EXPECT_FALSE(section);
        EXPECT_EQ(section.status().Message(), c.reason);
    }
}

}  // namespace
}  // namespace qm::platform
