#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "options/settings/SettingsStore.h"
#include "platform/registry/RegistryFixture.h"
#include "res/embed/Resources.h"

namespace qm::stlview::test {

// What the viewer's dialogs need to run: their templates (the resources)
// and a settings store on a registry file of the test's own.
class DialogStoreFixture : public platform::RegistryFixture {
protected:
    void SetUp() override {
        RegistryFixture::SetUp();
        res::Install();
        store_ = std::make_unique<options::SettingsStore>(platform::HKEY_CURRENT_USER,
                                                          options::kSettingsKeyPath);
        ASSERT_TRUE(store_->Load().ok());
    }
    void TearDown() override {
        store_.reset();
        RegistryFixture::TearDown();
    }

    std::unique_ptr<options::SettingsStore> store_;
};

}  // namespace qm::stlview::test
