#include "options/pages/CShtSTLDbg.h"

#include "options/pages/PageText.h"
#include "platform/win/DataExchange.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UpDown.h"

namespace qm::options {

namespace {

// The history goes from the registry at once; when the registry keeps some
// of it, the user is told rather than left believing it is gone.
void ClearStoredHistory(SettingsStore* store, platform::HWND owner, SettingList list) {
    if (store == nullptr) {
        return;
    }
    Status result = store->DeleteList(list);
    if (!result) {
        static_cast<void>(platform::MessageBox(owner, result.Message(), "Error",
                                               platform::MB_OK | platform::MB_ICONERROR));
    }
}

}  // namespace

using namespace platform;

CShtSTLDbg::CShtSTLDbg(SettingsStore* store)
    : CHHPropPage(kTemplate, kHelpId), SettingsSection(Keys::kStlDebugPage, store) {
    useControlId = 1;
    SetCaption("STL Debug");
}

void CShtSTLDbg::LoadSettings() {
    SettingsStore* store = Store();
    if (store == nullptr) {
        return;
    }
    autoExpand = GetInt(Keys::kAutoExpand);
    autoType = GetInt(Keys::kAutoType);
    findEscapes = GetInt(Keys::kFindEscapes);
    viewerEscapes = GetInt(Keys::kViewerEscapes);
    viewerFont = FontSetting::FromStored(store->GetString(Keys::kViewerFont));
    findFont = FontSetting::FromStored(store->GetString(Keys::kFindFont));
    findHistory = store->GetInt(Keys::kFindHistoryLimit);
    viewerHistory = store->GetInt(Keys::kViewerHistoryLimit);
    largestExpanded = store->GetInt(Keys::kViewerExpandBelow);
}

void CShtSTLDbg::SaveSettings() {
    SettingsStore* store = Store();
    if (store == nullptr) {
        return;
    }
    SetInt(Keys::kAutoExpand, autoExpand);
    SetInt(Keys::kAutoType, autoType);
    SetInt(Keys::kFindEscapes, findEscapes);
    SetInt(Keys::kViewerEscapes, viewerEscapes);
    store->SetInt(Keys::kFindHistoryLimit, findHistory);
    store->SetInt(Keys::kViewerHistoryLimit, viewerHistory);
    store->SetInt(Keys::kViewerExpandBelow, largestExpanded);
    store->SetString(Keys::kFindFont, findFont.ToDescription());
    store->SetString(Keys::kViewerFont, viewerFont.ToDescription());
}

void CShtSTLDbg::DoDataExchange(DataExchange& dx) {
    DDX_Check(dx, kAutoTypeCheck, autoType);
    DDX_Check(dx, kAutoExpandCheck, autoExpand);
    DDX_Text(dx, kExpandEdit, largestExpanded);
    // These limits repeat the spin ranges set in OnInitDialog; the spin does not bind typed
    // numbers, so change both places together.
    DDV_MinMaxInt(dx, largestExpanded, 0, 1000);
    DDX_Check(dx, kViewerEscapesCheck, viewerEscapes);
    DDX_Text(dx, kViewerHistoryEdit, viewerHistory);
    DDV_MinMaxInt(dx, viewerHistory, 0, 50);
    DDX_Check(dx, kFindEscapesCheck, findEscapes);
    DDX_Text(dx, kFindHistoryEdit, findHistory);
    DDV_MinMaxInt(dx, findHistory, 0, 50);
}

bool CShtSTLDbg::OnInitDialog() {
    CHHPropPage::OnInitDialog();
    LoadSettings();
    // Each row is a control's number with its lowest and highest value; a control that is missing
    // is skipped.
    const struct {
        int id, low, high;
    } ranges[] = {{kExpandSpin, 0, 1000}, {kFindHistorySpin, 0, 50}, {kViewerHistorySpin, 0, 50}};
    for (const auto& range : ranges) {
        if (auto* spin = Item<UpDown>(range.id)) {
            spin->SetRange32(range.low, range.high);
        }
    }
    UpdateData(false);
    // Reading straight back makes the members agree with what the controls hold before autoExpand
    // decides which of them are enabled.
    UpdateData(true);
    EnableExpandControls();
    return true;
}

void CShtSTLDbg::OnDestroy() {
    UpdateDataQuietly();  // a refused value is not stored, and no box shows as the page goes
    SaveSettings();
    CHHPropPage::OnDestroy();
}

// Relies on autoExpand being current, so both callers run UpdateData(true) first.
void CShtSTLDbg::EnableExpandControls() {
    EnableItems(Handle(), {kExpandLabel, kExpandEdit, kExpandSpin}, autoExpand != 0);
}

bool CShtSTLDbg::OnCommand(int id, unsigned code) {
    switch (id) {
        case kAutoExpandCheck:
            UpdateData(true);
            EnableExpandControls();
            return true;
        case kViewerFontButton:
            viewerFont.Choose();
            return true;
        case kFindFontButton:
            findFont.Choose();
            return true;
        case kClearViewerHistory:
            ClearStoredHistory(Store(), Handle(), Keys::kViewerHistory);
            return true;
        case kClearFindHistory:
            ClearStoredHistory(Store(), Handle(), Keys::kFindHistory);
            return true;
        default:
            return CHHPropPage::OnCommand(id, code);
    }
}

}  // namespace qm::options
