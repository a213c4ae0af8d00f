/*
 * Loads the small probe module that QM_PROBE_MODULE names, calls its entry point and traces the
 * handle and the function address back to the same file. Further tests look up the running program
 * itself, check which kinds of file the loader turns down, and read a named section from a module
 * file by its path.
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
    // An unknown export gives null and leaves an error text behind, which the next check reads.
    EXPECT_EQ(probe.Function<int (*)()>("Missing"), nullptr);
    EXPECT_FALSE(DynLibLastError().empty());
    // Both sides go through canonical(), so two spellings of one path, or a link to it, compare
    // equal.
    EXPECT_EQ(std::filesystem::canonical(GetModuleFileName(probe.Get())),
              std::filesystem::canonical(QM_PROBE_MODULE));
    // The bare file name, here in capitals, must give the handle that is already loaded.
    EXPECT_EQ(GetModuleHandle("PROBE.MOD"), probe.Get());
    EXPECT_EQ(std::filesystem::canonical(ModuleFileOfAddress(reinterpret_cast<void*>(answer))),
              std::filesystem::canonical(QM_PROBE_MODULE));
}

TEST(DynLib, FindsTheProgramItselfButNoModuleThatIsNotLoaded) {
    EXPECT_NE(GetModuleHandle("qm_platform_dynlib_tests"), nullptr);
    EXPECT_EQ(GetModuleHandle("probe-never-loaded.mod"), nullptr);
    EXPECT_FALSE(ModuleFileOfAddress(reinterpret_cast<const void*>(&GetModuleHandle)).empty());
}

TEST(DynLib, LoadsOnlyRegularFiles) {
    test::TempDir dir;
    std::string fifo = dir.Dir() + "AIC.mod";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(LoadLibrary(fifo), nullptr);  // would block in open() otherwise
    EXPECT_EQ(LoadLibrary(dir.Dir()), nullptr);
    // This one is a regular file, so its content must be what gets it turned down.
    EXPECT_EQ(LoadLibrary(dir.Write("junk.mod", "not a module").string()), nullptr);
    EXPECT_FALSE(DynLibLastError().empty());
    EXPECT_EQ(LoadLibrary("no-such-module-anywhere.mod"), nullptr);
}

TEST(ModuleSection, ReadsANamedSectionOfAModuleFile) {
    EXPECT_EQ(ReadModuleSection(QM_PROBE_MODULE, ".qm_probe"), "probe resource");
    EXPECT_FALSE(ReadModuleSection(QM_PROBE_MODULE, ".qm_none"));
    test::TempDir dir;
    // The literal is split because E is a hex digit: in one piece the escape would run on into the
    // name and read as \x7fE.
    EXPECT_FALSE(ReadModuleSection(dir.Write("text",
                                             "\x7f"
                                             "ELF short")
                                       .string(),
                                   ".qm_probe"));
    EXPECT_FALSE(ReadModuleSection(dir.Dir() + "missing", ".qm_probe"));
}

}  // namespace
}  // namespace qm::platform
