#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <cstdlib>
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
    // Shown, and under a window manager also given the focus: the manager
    // places a window after it is mapped and activates it once it has, so a
    // click aimed before then may land beside the widget.
    bool OnScreen(const platform::HWND& model) const {
        wxWindow* shown = backend_->WidgetOf(model);
        if (shown == nullptr || !shown->IsShownOnScreen()) {
            return false;
        }
        const char* manager = std::getenv("QM_TEST_WM");
        if (manager == nullptr || *manager == '\0') {
            return true;
        }
        auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(shown));
        return top != nullptr && top->IsActive();
    }

    std::unique_ptr<wxApp> app_;
    std::unique_ptr<options::SettingsStore> store_;
    std::shared_ptr<platform::wx::WxBackend> backend_;
};

}  // namespace qm::gui::test
