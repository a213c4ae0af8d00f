#include "options/pages/CShtUpdate.h"

#include "options/pages/CPasswordDlg.h"
#include "options/pages/PageText.h"
#include "options/update/UpdateMessages.h"
#include "platform/win/DataExchange.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WaitCursor.h"

namespace qm::options {

using namespace platform;

namespace {

// The worker's boxes, shown on its own thread without an owner.
bool Notify(const UpdateNotice& notice) {
    // A notice without text shows no box and counts as a No.
    if (notice.text == nullptr || *notice.text == '\0') {
        return false;
    }
    bool question = IsUpdateQuestion(notice.outcome);
    if (notice.outcome == UpdateOutcome::kServerError) {
        MessageBox(HWND(), notice.text, kErrorCaption, MB_OK | MB_ICONERROR);
        return false;
    }
    UINT type = question ? (MB_YESNO | MB_ICONQUESTION) : (MB_OK | MB_ICONINFORMATION);
    int answer = MessageBox(HWND(), notice.text, kNotifyCaption, type);
    // Only Yes to a question gives true; closing a plain notice with OK gives false.
    return question && answer == IDYES;
}

}  // namespace

CShtUpdate::CShtUpdate(SettingsStore* store)
    : CHHPropPage(kTemplate, kHelpId), SettingsSection(Keys::kUpdatePage, store) {
    useControlId = 1;
    SetCaption("Updates");
}

void CShtUpdate::LoadSettings() {
    if (Store() == nullptr) {
        return;
    }
    proxyHost = GetString(Keys::kProxy);
    proxyPort = GetString(Keys::kPort);
    user = GetString(Keys::kUser);
    useProxy = GetInt(Keys::kUseProxy);
    authenticate = GetInt(Keys::kAuthenticate);
}

void CShtUpdate::SaveSettings() {
    if (Store() == nullptr) {
        return;
    }
    SetString(Keys::kProxy, proxyHost);
    SetString(Keys::kPort, proxyPort);
    SetString(Keys::kUser, user);
    SetInt(Keys::kUseProxy, useProxy);
    SetInt(Keys::kAuthenticate, authenticate);
}

void CShtUpdate::DoDataExchange(DataExchange& dx) {
    DDX_Check(dx, kUseProxyCheck, useProxy);
    DDX_Text(dx, kProxyEdit, proxyHost);
    DDV_MaxChars(dx, proxyHost, 128);
    DDX_Text(dx, kPortEdit, proxyPort);
    DDV_MaxChars(dx, proxyPort, 8);
    DDX_Check(dx, kAuthenticationCheck, authenticate);
    DDX_Text(dx, kUserEdit, user);
    DDV_MaxChars(dx, user, 200);
}

bool CShtUpdate::OnInitDialog() {
    CHHPropPage::OnInitDialog();
    LoadSettings();
    // The loaded values must reach the controls before OnUseProxy, which begins by reading the
    // controls back and would otherwise replace them with the controls' initial contents.
    UpdateData(false);
    OnUseProxy();
    return true;
}

void CShtUpdate::OnDestroy() {
    // The members as last taken from the controls: nothing is taken now.
    SaveSettings();
    CHHPropPage::OnDestroy();
}

bool CShtUpdate::OnCommand(int id, unsigned code) {
    switch (id) {
        case kUseProxyCheck:
            OnUseProxy();
            return true;
        case kAuthenticationCheck:
            OnAuthentication();
            return true;
        case kReleaseButton:
            RunCheck(kReleaseFilePath);
            return true;
        case kBetaButton:
            RunCheck(kBetaFilePath);
            return true;
        case kProductButton:
            Open(ProductPage::kProduct);
            return true;
        case kHomeButton:
            Open(ProductPage::kHome);
            return true;
        case kDownloadButton:
            Open(ProductPage::kDownload);
            return true;
        default:
            return CHHPropPage::OnCommand(id, code);
    }
}

LRESULT CShtUpdate::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kOpenDownloadPage) {
        Open(ProductPage::kDownload);
        return 0;
    }
    return CHHPropPage::WindowProc(message, wParam, lParam);
}

void CShtUpdate::OnUseProxy() {
    UpdateData(true);
    bool on = useProxy != 0;
    EnableItems(Handle(), {kProxyLabel, kProxyEdit, kPortLabel, kPortEdit, kAuthenticationCheck},
                on);
    // With authentication off the user fields keep their present state; OnAuthentication sets them
    // when that box is clicked.
    if (authenticate != 0) {
        EnableItems(Handle(), {kUserLabel, kUserEdit}, on);
    }
}

void CShtUpdate::OnAuthentication() {
    UpdateData(true);
    EnableItems(Handle(), {kUserLabel, kUserEdit}, authenticate != 0);
}

ProductAddresses CShtUpdate::Addresses() const {
    // Read from the store at each call, so a changed address counts from the next check or page
    // on.
    return Store() != nullptr ? ReadProductAddresses(*Store()) : DefaultProductAddresses();
}

void CShtUpdate::RunCheck(const char* path) {
    UpdateData(true);
    UpdateConnection connection{useProxy != 0, proxyHost, proxyPort, authenticate != 0, user};
    Password password;
    // The password is asked for at each authenticated check and is not among the values
    // SaveSettings writes.
    if (connection.authenticate) {
        CPasswordDlg dialog;
        dialog.DoModal();
        password = dialog.TakePassword();
    }
    UpdateCheckRequest request =
        MakeUpdateCheckRequest(Addresses().server, path, connection, std::move(password));
    {
        // The block ends the wait cursor and destroys the check before a box below can appear.
        // Wait holds up this handler while Notify asks its question on the worker's thread, so the
        // time the user takes to answer counts towards checkLimit.
        CWaitCursor wait;
        UpdateCheck check(std::move(request), checkLimit, Notify);
        check.Start();
        lastCheck = check.Wait();
    }
    // An abandoned check is reported here, by the page; other outcomes show no box at this point.
    if (lastCheck.outcome == UpdateOutcome::kAbandoned) {
        MessageBox(HWND(), kNoConnectionText, kErrorCaption, MB_OK | MB_ICONERROR);
    } else if (lastCheck.openDownloadPage) {
        // Opened by the page's own queue once this handler has returned.
        PostMessage(Handle(), kOpenDownloadPage, 0, 0);
    }
}

void CShtUpdate::Open(ProductPage page) {
    OpenProductPage(Addresses(), page, shellReport);
}

}  // namespace qm::options
