#pragma once

#include <chrono>
#include <string>

#include "help/CHHPropPage.h"
#include "options/settings/SettingsSection.h"
#include "options/update/UpdateCheck.h"
#include "options/update/WebPages.h"
#include "platform/shell/Shell.h"

namespace qm::options {

// "Updates": asks the update server for a newer release or beta, opens the
// product's web pages, and keeps the connection settings.
class CShtUpdate : public help::CHHPropPage, public SettingsSection {
public:
    static constexpr int kTemplate = 111;
    static constexpr help::HelpId kHelpId = 0x30000006;
    static constexpr const char* kRuntimeClass = "CShtUpdate";
    // Posted to the page to open the download page once a check is over.
    static constexpr platform::UINT kOpenDownloadPage = platform::WM_USER + 2;
    enum : int {
        kAuthenticationCheck = 206,
        kDownloadButton = 221,
        kHomeButton = 224,
        kProxyLabel = 241,
        kPortLabel = 242,
        kUserLabel = 243,
        kBetaButton = 247,
        kReleaseButton = 248,
        kPortEdit = 255,
        kProxyEdit = 259,
        kUseProxyCheck = 275,
        kUserEdit = 276,
        kProductButton = 279,
    };

    explicit CShtUpdate(SettingsStore* store);

    const char* RuntimeClassName() const override { return kRuntimeClass; }
    void LoadSettings() override;
    void SaveSettings() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;

    int useProxy = 0;
    std::string proxyHost = "proxy";
    std::string proxyPort = "3128";
    int authenticate = 0;
    std::string user;

    // How long a check may take, the user's answer included.
    std::chrono::milliseconds checkLimit = kUpdateTimeLimit;
    // How the last check ended.
    UpdateCheckResult lastCheck;
    // Hears how opening a web page ended (a failure is not shown).
    platform::ShellOpenDone shellReport;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, unsigned code) override;
    void OnDestroy() override;
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    void OnUseProxy();
    void OnAuthentication();
    void RunCheck(const char* path);
    void Open(ProductPage page);
    ProductAddresses Addresses() const;
};

}  // namespace qm::options
