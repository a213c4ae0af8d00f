#include <gtest/gtest.h>

#include "ModuleFixture.h"

namespace qm::test {
namespace {

using namespace platform;
using host::standin::AddInLoader;

class ModuleLifetimeTest : public ModuleFixture {};

TEST_F(ModuleLifetimeTest, AThousandConnectionsLeaveNothingBehind) {
    RegisterAndEnable();
    InstallAddInComm();
    // Held here, so each cycle is a connection and a disconnection, not a load.
    Library module(LoadLibrary(QM_ADDIN_MODULE));
    auto canUnloadNow = module.Function<HRESULT (*)()>("DllCanUnloadNow");
    // Taken before the first connection. Every cycle must return to this same number, so a leaked
    // thread fails the cycle that leaked it.
    std::size_t threads = BaselineThreadCount();
    AddInLoader loader(*ide_);
    for (int i = 0; i < 1000; ++i) {
        Status loaded = loader.Load(kProgId);
        ASSERT_TRUE(loaded) << loaded.Message();
        ASSERT_TRUE(loader.AddIns().back().connected);
        ASSERT_EQ(ide_->Commands().Commands().size(), 6u);
        loader.UnloadAll();
        ASSERT_TRUE(ide_->Commands().Commands().empty());
        ASSERT_EQ(canUnloadNow(), S_OK);
        ASSERT_EQ(SettledThreadCount(threads), threads);
        ASSERT_EQ(ide_->Events().SinkCount(), 0u);
    }
    // Zero also proves that the export was found, since AddInCommHandle gives -1 without it.
    EXPECT_EQ(AddInCommHandle(), 0);
}

TEST_F(ModuleLifetimeTest, TheModuleIsUnloadedAndNoThreadOfItOutlivesTheDisconnection) {
    RegisterAndEnable();
    std::size_t threads = BaselineThreadCount();
    for (int i = 0; i < 20; ++i) {
        // No Library is held in this test, so a handle still found after UnloadAll is not the
        // test's own doing.
        AddInLoader loader(*ide_);
        loader.LoadEnabled();
        ASSERT_EQ(loader.AddIns().size(), 1u);
        // The IDE's window is hidden: the splash's closing thread is still waiting.
        ASSERT_EQ(SettledThreadCount(threads + 1), threads + 1);
        ASSERT_NE(GetModuleHandle("Quillmark.so"), nullptr);
        loader.UnloadAll();
        ASSERT_EQ(SettledThreadCount(threads), threads);
        ASSERT_EQ(GetModuleHandle("Quillmark.so"), nullptr);
    }
}

TEST_F(ModuleLifetimeTest, AFileScannedOnTheIdesThreadLeavesTheModuleUnloadable) {
    RegisterAndEnable();
    dir_.Write("ws/P/a.cpp", "int a;  // NOTE: scanned\n");
    const std::string project =
        dir_.Write("ws/P/P.dsp",
                   "# Microsoft Developer Studio Project File - Name=\"P\"\r\nSOURCE=.\\a.cpp\r\n")
            .string();
    {
        // The scope destroys the loader before the handle is checked.
        AddInLoader loader(*ide_);
        loader.LoadEnabled();
        ASSERT_EQ(loader.AddIns().size(), 1u);
        Status opened = ide_->OpenWorkspace(project);
        ASSERT_TRUE(opened) << opened.Message();
        // Tabify all parses the workspace; the save re-scans a.cpp on this,
        // the IDE's, thread.
        ASSERT_EQ(ide_->ClickToolbarButton(u"TabifyAllInProject"), S_OK);
        auto document = ide_->DocumentList().OpenFile(dir_.Dir() + "ws/P/a.cpp");
        ASSERT_TRUE(document);
        ASSERT_TRUE(ide_->DocumentList().Save(document));
        document.Reset();
        loader.UnloadAll();
    }
    EXPECT_EQ(GetModuleHandle("Quillmark.so"), nullptr)
        << "something of the module's (a thread-local object) keeps it loaded";
}

}  // namespace
}  // namespace qm::test
