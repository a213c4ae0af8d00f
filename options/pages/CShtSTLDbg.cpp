/*
 * Edits the settings of the container viewer and the Find/Copy dialog, some kept in the page's own
 * section and some under the sections of those two dialogs. Opening the page loads the members,
 * sets the spin ranges and fills the controls; destroying the window reads them back and saves.
 * The font and clear buttons bypass that exchange: fonts change in their members and are stored on
 * saving, while clearing a history acts on the store at once.
 */
#include "options/pages/CShtSTLDbg.h"

#include "options/pages/PageText.h"
#include "platform/win/DataExchange.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UpDown.h"

namespace qm::options {

namespace {

// The history goes from the registry at once; when the registry keeps some
// of it, the user is told rather than left believing it is gone.
void ClearStoredHistory(SettingsStore* store, platform::HWND owner, const char* pattern) {
    if (store == nullptr) {
        return;
    }
    SettingsResult result = store->DeleteList(pattern);
    if (!result) {
        static_cast<void>(platform::MessageBox(owner, result.Why(), "Error",
                                               platform::MB_OK | platform::MB_ICONERROR));
    }
}

}  // namespace

using namespace platform;

CShtSTLDbg::CShtSTLDbg(SettingsStore* store)
    : CHHPropPage(kTemplate, kHelpId), SettingsSection("stldbg_optdlg", store) {
    useControlId = 1;
    SetCaption("STL Debug");
}

void CShtSTLDbg::LoadSettings() {
    SettingsStore* store = Store();
    // Without a store the members keep the values they have, and the page still works on them.
    if (store == nullptr) {
        return;
    }
    autoExpand = GetInt("autoexpand");
    autoType = GetInt("autotype");
    findEscapes = GetInt("symbolchange");
    viewerEscapes = GetInt("showsymbolchange");
    // These keys carry their own section name, so they go through the store and not through the
    // section's GetInt, which serves the four switches above.
    viewerFont = FontSetting::FromStored(store->GetString("stldbgdlg\\font"));
    findFont = FontSetting::FromStored(store->GetString("findcopydlg\\font"));
    findHistory = store->GetInt("findcopydlg\\limit");
    viewerHistory = store->GetInt("stldbgdlg\\limit");
    largestExpanded = store->GetInt("stldbgdlg\\autoexpand");
}

void CShtSTLDbg::SaveSettings() {
    SettingsStore* store = Store();
    if (store == nullptr) {
        return;
    }
    SetInt("autoexpand", autoExpand);
    SetInt("autotype", autoType);
    SetInt("symbolchange", findEscapes);
    SetInt("showsymbolchange", viewerEscapes);
    store->SetInt("findcopydlg\\limit", findHistory);
    store->SetInt("stldbgdlg\\limit", viewerHistory);
    store->SetInt("stldbgdlg\\autoexpand", largestExpanded);
    store->SetString("findcopydlg\\font", findFont.ToDescription());
    store->SetString("stldbgdlg\\font", viewerFont.ToDescription());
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
    UpdateData(true);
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
            // The member still has the state from before the click. DoDataExchange reads this
            // check box ahead of the first range check, so the new state arrives before the
            // numbers are checked.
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
            // Takes effect immediately and does not wait for the page to close; the page holds no
            // copy of the history.
            ClearStoredHistory(Store(), Handle(), kViewerHistoryPattern);
            return true;
        case kClearFindHistory:
            ClearStoredHistory(Store(), Handle(), kFindHistoryPattern);
            return true;
        default:
            return CHHPropPage::OnCommand(id, code);
    }
}

}  // namespace qm::options
