#pragma once

#include <configurationpanel.h>

#include <functional>

namespace qm::cbhost {

// Quillmark's page in Code::Blocks' Settings > Environment: the add-in keeps
// its settings on its own option sheet, which the page's button opens (as
// the Options command does).
class SettingsPanel : public cbConfigurationPanel {
public:
    SettingsPanel(wxWindow* parent, std::function<void()> openSheet);

    wxString GetTitle() const override;
    wxString GetBitmapBaseName() const override;
    void OnApply() override {}
    void OnCancel() override {}

private:
    std::function<void()> openSheet_;
};

}  // namespace qm::cbhost
