#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "help/CHHPropSheet.h"
#include "options/settings/SettingsStore.h"
#include "platform/registry/Registry.h"
#include "platform/win/Geometry.h"
#include "platform/win/ModalHook.h"
#include "platform/win/UserInput.h"
#include "res/embed/Resources.h"
#include "support/TempDir.h"

namespace qm::options {

// Option pages on a settings store of their own, shown in a sheet that the
// modal hook drives as a user would.
class PageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RegistryUseFile(dir_.Dir() + "registry.reg");
        res::Install();
        ASSERT_TRUE(store_.Load().ok());
    }
    void TearDown() override { platform::RegistryUseFile(""); }

    // What the user does while the sheet is open; the sheet then closes
    // with `closer` (IDOK or IDCANCEL).
    using Act = std::function<void(platform::ModalRequest& sheet)>;

    int Show(std::vector<platform::PropertyPage*> pages, const Act& act,
             int closer = platform::IDOK) {
        help::CHHPropSheet sheet("Add-on options dialog...");
        for (auto* page : pages) {
            sheet.AddPage(page);
        }
        platform::ScopedModalHook hook([&](platform::ModalRequest& request) {
            switch (request.kind) {
                case platform::ModalKind::PropertySheet:
                    act(request);
                    platform::UserClick(request.window, closer);
                    break;
                case platform::ModalKind::MessageBox:
                    Answer(request);
                    break;
                default:
                    if (onOther) {
                        onOther(request);
                    }
                    break;
            }
        });
        return sheet.DoModal();
    }

    // Message boxes, answered from `answers` (then by their default) on
    // whichever thread shows them.
    void Answer(platform::ModalRequest& request) {
        std::lock_guard guard(boxMutex_);
        boxes_.push_back(request.caption + ": " + request.text);
        if (!answers_.empty()) {
            request.answer = answers_.front();
            answers_.pop_front();
        }
    }
    void AnswerNext(int answer) {
        std::lock_guard guard(boxMutex_);
        answers_.push_back(answer);
    }
    std::vector<std::string> Boxes() {
        std::lock_guard guard(boxMutex_);
        return boxes_;
    }

    // Any other modal window (a dialog, the font dialog).
    std::function<void(platform::ModalRequest&)> onOther;

    test::TempDir dir_;
    SettingsStore store_{platform::HKEY_CURRENT_USER, kSettingsKeyPath};

private:
    std::mutex boxMutex_;
    std::vector<std::string> boxes_;
    std::deque<int> answers_;
};

// Control `id` of `page` as a T; a missing one fails the test.
template <typename T>
T& ItemOf(const platform::Dialog& page, int id) {
    T* item = page.Item<T>(id);
    if (item == nullptr) {
        throw std::runtime_error("no control " + std::to_string(id));
    }
    return *item;
}

// The text of control `id` of `page`.
inline std::string TextOf(const platform::Dialog& page, int id) {
    return platform::GetWindowText(page.GetDlgItem(id));
}

}  // namespace qm::options
