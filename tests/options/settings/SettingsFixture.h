#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options/settings/SettingsStore.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace qm::options {

// A store on a registry file of its own in a temp folder.
class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override { platform::RegistryUseFile(File()); }
    void TearDown() override { platform::RegistryUseFile(""); }

    std::string File() const { return dir_.Dir() + "registry.reg"; }
    std::string FileText() const { return test::ReadBytes(File()); }
    // Writes a registry file whose settings key holds `body` (REGEDIT4 lines
    // after the header, with "KEY" standing for the settings key's path).
    void WriteRegistry(const std::string& body) const {
        std::string text = "REGEDIT4\n\n";
        const std::string full = std::string("HKEY_CURRENT_USER\\") + kSettingsKeyPath;
        for (std::size_t i = 0; i < body.size(); ++i) {
            if (body.compare(i, 3, "KEY") == 0) {
                text += full;
                i += 2;
            } else {
                text.push_back(body[i]);
            }
        }
        dir_.Write("registry.reg", text);
    }
    // The names of the subkeys of the settings key, as stored.
    static std::vector<std::string> StoredGroups() {
        std::vector<std::string> names;
        platform::RegKey key;
        if (platform::RegOpenKeyEx(platform::HKEY_CURRENT_USER, kSettingsKeyPath, 0,
                                   platform::KEY_READ, key.Put()) != platform::ERROR_SUCCESS) {
            return names;
        }
        char name[256];
        for (platform::DWORD i = 0;; ++i) {
            platform::DWORD size = sizeof name;
            if (platform::RegEnumKeyEx(key.Get(), i, name, &size) != platform::ERROR_SUCCESS) {
                break;
            }
            names.emplace_back(name, size);
        }
        return names;
    }

    test::TempDir dir_;
};

}  // namespace qm::options
