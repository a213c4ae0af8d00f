#include "options/pages/CShtKeywords.h"

#include "options/pages/PageText.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Geometry.h"
#include "platform/win/ListBox.h"
#include "platform/win/MessageBox.h"

namespace qm::options {

using namespace platform;

CShtKeywords::CShtKeywords(SettingsStore* store)
    : CHHPropPage(kTemplate, kHelpId), SettingsSection(Keys::kKeywordsPage, store) {
    useControlId = 1;
    SetCaption("Quill Keywords");
}

void CShtKeywords::LoadSettings() {
    if (Store() == nullptr) {
        return;
    }
    entries.keywords = Store()->GetList(Keys::kKeywords);
    entries.descriptions = Store()->GetList(Keys::kDescriptions);
    entries.Pair();
    extensions = GetString(Keys::kExtensions);
}

void CShtKeywords::SaveSettings() {
    if (Store() == nullptr) {
        return;
    }
    // The page has no way to report a value the registry kept while its
    // window goes; the store reads it back at the next start.
    static_cast<void>(Store()->DeleteList(Keys::kKeywords));
    Store()->SetList(Keys::kKeywords, entries.keywords);
    static_cast<void>(Store()->DeleteList(Keys::kDescriptions));
    Store()->SetList(Keys::kDescriptions, entries.descriptions);
    SetString(Keys::kExtensions, extensions);
}

void CShtKeywords::DoDataExchange(DataExchange& dx) {
    DDX_Text(dx, kExtensionsEdit, extensions);
    DDV_MaxChars(dx, extensions, 255);
    DDX_Text(dx, kKeywordEdit, keywordText);
    DDV_MaxChars(dx, keywordText, 255);
    DDX_Text(dx, kCommentsEdit, descriptionText);
    DDV_MaxChars(dx, descriptionText, 255);
}

bool CShtKeywords::OnInitDialog() {
    CHHPropPage::OnInitDialog();
    LoadSettings();
    FillList();
    if (entries.Size() > 0) {
        EnableItems(Handle(), {kDeleteButton}, true);
        // The first entry goes to the edits because FillList has just selected row 0.
        keywordText = entries.keywords.front();
        descriptionText = entries.descriptions.front();
    }
    ShowMembers();
    return true;
}

void CShtKeywords::OnDestroy() {
    UpdateDataQuietly();  // a refused value is not stored, and no box shows as the page goes
    SaveSettings();
    CHHPropPage::OnDestroy();
}

void CShtKeywords::FillList() {
    auto* list = Item<ListBox>(kKeywordList);
    if (list == nullptr) {
        return;
    }
    SetRedraw(list->Handle(), false);
    list->ResetContent();
    for (const std::string& keyword : entries.keywords) {
        list->AddString(keyword);
    }
    SetRedraw(list->Handle(), true);
    // ResetContent drops the selection, so row 0 is selected after each refill, whichever row was
    // selected before.
    list->SetCurSel(0);
}

// Setting an edit's text makes it send EN_CHANGE during UpdateData; showing_ lets OnCommand tell
// that from typing, so Apply is not enabled by it.
void CShtKeywords::ShowMembers() {
    showing_ = true;
    UpdateData(false);
    showing_ = false;
}

// Gives -1 without a list box; callers check the range before they index the entries.
int CShtKeywords::Selected() const {
    auto* list = Item<ListBox>(kKeywordList);
    return list != nullptr ? list->GetCurSel() : -1;
}

bool CShtKeywords::OnCommand(int id, unsigned code) {
    switch (id) {
        case kKeywordList:
            if (code == LBN_SELCHANGE) {
                OnSelectionChange();
            }
            return true;
        case kKeywordEdit:
        case kCommentsEdit:
            // Apply changes an existing entry, so typing into an empty list leaves the button as
            // it is.
            if (code == EN_CHANGE && !showing_ && entries.Size() > 0) {
                EnableItems(Handle(), {kApplyButton}, true);
            }
            return true;
        case kAddButton:
            OnAdd();
            return true;
        case kApplyButton:
            OnApply();
            return true;
        case kDeleteButton:
            OnDelete();
            return true;
        default:
            return CHHPropPage::OnCommand(id, code);
    }
}

void CShtKeywords::OnSelectionChange() {
    // ShowMembers below writes the extensions as well, so the control is read first; otherwise
    // extensions just typed would be replaced by the older member.
    UpdateData(true);
    int i = Selected();
    if (i < 0 || i >= entries.Size()) {
        return;
    }
    keywordText = entries.keywords[static_cast<std::size_t>(i)];
    descriptionText = entries.descriptions[static_cast<std::size_t>(i)];
    ShowMembers();
}

void CShtKeywords::OnAdd() {
    UpdateData(true);
    if (keywordText.empty()) {
        return;
    }
    entries.keywords.push_back(keywordText);
    entries.descriptions.push_back(descriptionText);
    // Rebuild runs before FillList, so that the rows are filled from the final entries and row
    // numbers stay valid as indexes.
    entries.Rebuild();
    FillList();
    EnableItems(Handle(), {kApplyButton}, false);
    EnableItems(Handle(), {kDeleteButton}, true);
    ShowMembers();
}

void CShtKeywords::OnApply() {
    UpdateData(true);
    int i = Selected();
    // The selected row is passed along so that an entry does not clash with itself, as when only
    // its description was changed. On a clash the entries and the edits stay as they are.
    if (entries.FindOther(keywordText, i) >= 0) {
        MessageBox(HWND(), kUniqueText, "Error", MB_OK);
        return;
    }
    if (i >= 0 && i < entries.Size()) {
        entries.keywords[static_cast<std::size_t>(i)] = keywordText;
        entries.descriptions[static_cast<std::size_t>(i)] = descriptionText;
        entries.Rebuild();
        FillList();
        EnableItems(Handle(), {kApplyButton}, false);
        ShowMembers();
    }
}

void CShtKeywords::OnDelete() {
    UpdateData(true);
    int i = Selected();
    if (entries.descriptions.empty()) {
        EnableItems(Handle(), {kDeleteButton}, false);
        return;
    }
    if (i < 0 || i >= entries.Size()) {
        return;
    }
    entries.Erase(i);
    FillList();
    // With no entry left there is nothing to select or delete, so the button goes off and the
    // edits are emptied.
    if (entries.Size() == 0) {
        EnableItems(Handle(), {kDeleteButton}, false);
        keywordText.clear();
        descriptionText.clear();
        ShowMembers();
    }
}

}  // namespace qm::options
