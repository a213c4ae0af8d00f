#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/window.h>

#include <memory>
#include <string>

#include "options/settings/SettingsStore.h"
#include "platform/registry/RegistryFixture.h"
#include "platform/win/Window.h"
#include "platform/wx/WxBackend.h"
#include "res/embed/Resources.h"

namespace qm::gui::test {

// The desktop backend over the model's dialogs, with a settings store on
// a registry file of the test's own.
class TwoWayFixture : public platform::RegistryFixture {
protected:
    void SetUp() override {
        RegistryFixture::SetUp();
        if (wxTheApp == nullptr) {
            app_ = std::make_unique<wxApp>();  // the IDE's tests end theirs
        }
        res::Install();
        store_ = std::make_unique<options::SettingsStore>(platform::HKEY_CURRENT_USER,
                                                          options::kSettingsKeyPath);
        ASSERT_TRUE(store_->Load().ok());
        backend_ = platform::wx::WxBackend::Install();
    }
    void TearDown() override {
        backend_->Uninstall();
        store_.reset();
        app_.reset();
        RegistryFixture::TearDown();
    }

    template <typename T = wxWindow>
    T* Widget(const platform::HWND& model) const {
        return dynamic_cast<T*>(backend_->WidgetOf(model));
    }
    bool OnScreen(const platform::HWND& model) const {
        wxWindow* shown = backend_->WidgetOf(model);
        return shown != nullptr && shown->IsShownOnScreen();
    }

    std::unique_ptr<wxApp> app_;
    std::unique_ptr<options::SettingsStore> store_;
    std::shared_ptr<platform::wx::WxBackend> backend_;
};

}  // namespace qm::gui::test
