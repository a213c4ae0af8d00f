#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/registry/Registry.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace qm::platform {

// Points the registry at a file in a fresh temp folder for one test.
class RegistryFixture : public ::testing::Test {
protected:
    void SetUp() override { RegistryUseFile(File()); }
    void TearDown() override { RegistryUseFile(""); }

    std::string File() const { return dir_.Dir() + "registry.reg"; }
    std::string FileText() const { return test::ReadBytes(File()); }
    static LONG SetText(HKEY key, const char* name, const std::string& text) {
        return RegSetValueEx(key, name, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>(text.size() + 1));
    }
    static std::string QueryText(HKEY key, const char* name) {
        char data[256];
        DWORD size = sizeof data;
        DWORD type = 0;
        if (RegQueryValueEx(key, name, &type, reinterpret_cast<BYTE*>(data), &size) !=
                ERROR_SUCCESS ||
            type != REG_SZ || size == 0) {
            return "<none>";
        }
        return std::string(data, size - 1);
    }

    test::TempDir dir_;
};

}  // namespace qm::platform
