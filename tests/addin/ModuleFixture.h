#pragma once

#include <string>

#include "host/standin/addins/AddInLoader.h"
#include "host/standin/ide/Application.h"
#include "platform/dynlib/DynLib.h"
#include "platform/registry/RegistryFixture.h"

namespace qm::test {

inline constexpr char kProgId[] = "Quillmark.DSAddIn.1";

// The real add-in module with a stand-in IDE, on a registry of its own.
// The module file is found by QM_ADDIN_MODULE.
class ModuleFixture : public platform::RegistryFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs an entry point of the module, loading it for the call.
    platform::HRESULT CallModule(const char* entryPoint);
    // DllRegisterServer and the IDE's add-in list entry ("1": enabled).
    void RegisterAndEnable();
    // The test AddInComm module where the add-in finds it (the installer's
    // registry path), so its registrations can be checked.
    void InstallAddInComm();
    // The add-in's registration in AddInComm through the module's export.
    long AddInCommHandle();

    // Commands and buttons the IDE holds from the add-in of `cookie`.
    std::vector<std::u16string> CommandNames(std::int32_t cookie) const;
    std::vector<std::u16string> ButtonNames(std::int32_t cookie) const;

    static std::size_t ThreadCount();
    // The count once it is `expected`, or the last count after ten seconds:
    // a thread already joined may still be listed by the kernel for a moment.
    static std::size_t SettledThreadCount(std::size_t expected);
    // The count before a module starts any thread.
    static std::size_t BaselineThreadCount();

    platform::ComPtr<host::standin::Application> ide_;
};

}  // namespace qm::test
