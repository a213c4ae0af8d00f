#include "ModuleFixture.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "AddInCommModules.h"
#include "platform/registry/RegistryText.h"

namespace qm::test {

using namespace platform;
using host::standin::Application;

void ModuleFixture::SetUp() {
    // The thread sanitizer's runtime starts a thread of its own with the
    // process's first one; it must not count as the module's.
    std::thread([] {}).join();
    RegistryFixture::SetUp();
    // The thread sanitizer starts a thread of its own with the process's
    // first other thread; started here, it is never counted as the module's.
    std::thread([] {}).join();
    ide_ = ComObject<host::IApplication>::Make<Application>();
}

void ModuleFixture::TearDown() {
    ide_.Reset();
    // With the add-in module gone nothing points into AddInComm's.
    if (GetModuleHandle("Quillmark.so") == nullptr) {
        UnloadAddInCommModules();
    }
    RegistryFixture::TearDown();
}

HRESULT ModuleFixture::CallModule(const char* entryPoint) {
    Library module(LoadLibrary(QM_ADDIN_MODULE));
    EXPECT_TRUE(module) << DynLibLastError();
    auto function = module.Function<HRESULT (*)()>(entryPoint);
    EXPECT_NE(function, nullptr) << entryPoint;
    return function != nullptr ? function() : E_FAIL;
}

void ModuleFixture::RegisterAndEnable() {
    ASSERT_EQ(CallModule("DllRegisterServer"), S_OK);
    RegSetText(HKEY_CURRENT_USER, std::string(host::standin::kIdeAddInsKey) + "\\" + kProgId,
               nullptr, "1");
}

void ModuleFixture::InstallAddInComm() {
    std::filesystem::copy_file(QM_AIC_MOD, dir_.Path() / "AIC.mod");
    RegSetText(HKEY_LOCAL_MACHINE, "Software\\AddInComm", "Path", dir_.Path().string());
}

long ModuleFixture::AddInCommHandle() {
    Library module(LoadLibrary(QM_ADDIN_MODULE));
    auto getAddIn = module.Function<long (*)(const char*)>("AICGetAddIn");
    return getAddIn != nullptr ? getAddIn("Quillmark Add-In") : -1;
}

std::vector<std::u16string> ModuleFixture::CommandNames(std::int32_t cookie) const {
    std::vector<std::u16string> names;
    for (const auto& command : ide_->Commands().Commands()) {
        if (command.cookie == cookie) {
            names.push_back(command.name);
        }
    }
    return names;
}

std::vector<std::u16string> ModuleFixture::ButtonNames(std::int32_t cookie) const {
    std::vector<std::u16string> names;
    for (const auto& button : ide_->Commands().Buttons()) {
        if (button.cookie == cookie && button.type == 1) {
            names.push_back(button.command);
        }
    }
    return names;
}

std::size_t ModuleFixture::BaselineThreadCount() {
    // A sanitizer's runtime starts a helper thread with the first thread.
    std::thread([] {}).join();
    return ThreadCount();
}

std::size_t ModuleFixture::ThreadCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/task")) {
        ++count;
    }
    return count;
}

std::size_t ModuleFixture::SettledThreadCount(std::size_t expected) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::size_t count = ThreadCount();
    while (count != expected && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        count = ThreadCount();
    }
    return count;
}

}  // namespace qm::test
