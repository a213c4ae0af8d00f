#include "stlview/findcopy/CFindCopyDlg.h"

#include <algorithm>

#include "options/placement/Placement.h"
#include "platform/win/Button.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Edit.h"
#include "platform/win/Geometry.h"
#include "platform/win/MessageBox.h"
#include "stlview/findcopy/ControlEscapes.h"
#include "stlview/regex/CRegExpMatcher.h"

namespace qm::stlview {

using namespace platform;

namespace {
constexpr int kSearchLimit = 200;
constexpr int kMinWidth = 460;
constexpr int kMinHeight = 200;
}  // namespace

CFindCopyDlg::CFindCopyDlg(HWND parent, options::SettingsStore* store)
    : CHHDialog(kTemplateId, parent), SettingsSection(options::Keys::kFindCopyDialog, store) {
    helpId = 0x30000010;
    useControlId = 1;
}

void CFindCopyDlg::AddLine(const std::string& line) {
    escape_ = Store() != nullptr ? Store()->GetInt(options::Keys::kFindEscapes) : 0;
    text_ += escape_ != 0 ? EscapeControlCharacters(line) : line;
    text_ += "\r\n";
}

void CFindCopyDlg::DoDataExchange(DataExchange& dx) {
    DDX_CBString(dx, kSearchCombo, search_);
    // The length check belongs to the field exchanged just before it, so the two calls stay
    // together.
    DDV_MaxChars(dx, search_, kSearchLimit);
    DDX_Check(dx, kRegExp, regexp_);
    DDX_Check(dx, kMatchCase, matchCase_);
    DDX_Text(dx, kText, text_);
}

bool CFindCopyDlg::OnInitDialog() {
    CHHDialog::OnInitDialog();
    layout_.AddFromTemplate(*this);
    // Taken before the text can be changed in the window; ShowSimple returns to this copy, so
    // lines must be added before this point.
    simpleText_ = text_;
    LoadSettings();
    options::ApplyPlacement(*this, Handle());
    // Pushes the loaded options into the controls and must follow LoadSettings. EnableDirection
    // then works from the regexp_ value read back.
    UpdateData(false);
    UpdateData(true);
    EnableDirection();
    UpdateData(false);
    return true;
}

void CFindCopyDlg::LoadSettings() {
    SettingsSection::LoadSettings();
    if (Store() == nullptr) {
        return;
    }
    history_ = Store()->GetList(options::Keys::kFindHistory);
    escape_ = Store()->GetInt(options::Keys::kFindEscapes);
    historyLimit_ = GetInt(options::Keys::kFindHistoryLimit);
    matchCase_ = GetInt(options::Keys::kMatchCase);
    regexp_ = GetInt(options::Keys::kRegExp);
    const int up = GetInt(options::Keys::kSearchUp);
    const int xml = GetInt(options::Keys::kXmlView);
    font_ = options::FontSetting::FromStored(GetString(options::Keys::kFindFont));
    SetFont(GetDlgItem(kText), font_.Font(), true);
    Check(kUp, up != 0);
    Check(kDown, up <= 0);
    Check(kXml, xml != 0);
    Check(kSimple, xml <= 0);
    const auto keep = static_cast<std::size_t>(std::max(historyLimit_, 0));
    if (history_.size() > keep) {
        history_.erase(history_.begin(), history_.end() - static_cast<std::ptrdiff_t>(keep));
    }
    if (auto* combo = Item<ComboBox>(kSearchCombo)) {
        for (const auto& entry : history_) {
            combo->AddString(entry);
        }
    }
}

void CFindCopyDlg::SaveSettings() {
    SettingsSection::SaveSettings();
    if (Store() == nullptr) {
        return;
    }
    SetInt(options::Keys::kFindHistoryLimit, historyLimit_);
    SetInt(options::Keys::kMatchCase, matchCase_);
    SetInt(options::Keys::kRegExp, regexp_);
    SetInt(options::Keys::kSearchUp, Checked(kUp) ? 1 : 0);
    SetInt(options::Keys::kXmlView, Checked(kXml) ? 1 : 0);
    // The dialog has no way to report history the registry kept while its
    // window goes; the store reads it back at the next start.
    static_cast<void>(Store()->DeleteList(options::Keys::kFindHistory));
    Store()->SetList(options::Keys::kFindHistory, history_);
}

bool CFindCopyDlg::OnCommand(int id, unsigned code) {
    if (id == kSearchCombo && (code == CBN_EDITCHANGE || code == CBN_SELCHANGE)) {
        searchPos_ = 0;  // a new search text is searched from the top
        return true;
    }
    if (code != BN_CLICKED) {
        return false;
    }
    switch (id) {
        case kFindNext:
            FindNext();
            return true;
        case kRegExp:
            // regexp_ has to take over the new state of the check box before EnableDirection looks
            // at it.
            UpdateData(true);
            EnableDirection();
            return true;
        case kXml:
            ShowXml();
            return true;
        case kSimple:
            ShowSimple();
            return true;
        default:
            return false;
    }
}

void CFindCopyDlg::OnOK() {
    UpdateData(true);
    if (auto* edit = Item<Edit>(kText)) {
        edit->Copy();
    }
    EndDialog(IDOK);
}

void CFindCopyDlg::OnSize(UINT, int, int) {
    layout_.Reposition();
}

void CFindCopyDlg::OnGetMinMaxInfo(MINMAXINFO& info) {
    info.ptMinTrackSize = POINT{kMinWidth, kMinHeight};
}

void CFindCopyDlg::OnDestroy() {
    // The window and its controls still exist while WM_DESTROY is handled; both the placement and
    // the button states are read from them.
    options::CapturePlacement(*this, Handle());
    SaveSettings();
}

// A regular expression is searched forwards only, so the direction controls are disabled while
// that option is on.
void CFindCopyDlg::EnableDirection() {
    for (int id : {kDirection, kUp, kDown}) {
        EnableWindow(GetDlgItem(id), regexp_ == 0);
    }
}

void CFindCopyDlg::FindNext() {
    UpdateData(true);
    history_.push_back(search_);
    // Removes only neighbouring duplicates: repeating the last search adds nothing, while a, b, a
    // keeps all three. It runs before the size check, so a repeated search does not push out the
    // oldest entry.
    history_.erase(std::unique(history_.begin(), history_.end()), history_.end());
    if (history_.size() > static_cast<std::size_t>(std::max(historyLimit_, 0))) {
        // One removal is enough, since each search adds at most one entry.
        history_.erase(history_.begin());
    }
    if (regexp_ != 0) {
        FindRegExp();
    } else if (!Checked(kUp)) {
        FindPlainDown();
    } else {
        FindPlainUp();
    }
}

void CFindCopyDlg::FindRegExp() {
    // "Match case" checked asks for a case-sensitive search.
    CRegExpMatcher matcher(search_.c_str(), matchCase_ != 0 ? 0 : 1);
    if (!matcher.IsCompiled()) {
        Warn(kWrongRegExp);
        return;
    }
    // FindPlainDown can leave searchPos_ one past the end, and the check keeps the pointer inside
    // the text. A position equal to the size is allowed and points at the terminating NUL.
    if (searchPos_ > text_.size() || !matcher.Match(text_.c_str() + searchPos_)) {
        Warn(kNothingFound);
        return;
    }
    // The matcher saw only the rest of the text, so its offsets count from searchPos_. With
    // searchPos_ 10, a match at 3 of length 4 selects 13 to 17, and the next search starts at 17.
    const auto start = searchPos_ + static_cast<std::size_t>(matcher.MatchStart(0));
    const auto length = static_cast<std::size_t>(matcher.MatchLength(0));
    SelectFound(start, length);
    searchPos_ = start + length;
}

void CFindCopyDlg::FindPlainDown() {
    const std::size_t found =
        searchPos_ > text_.size() ? std::string::npos : text_.find(search_, searchPos_);
    if (found == std::string::npos) {
        Warn(kNothingFound);
        // One past the end marks the downward search as used up: even an empty search text, which
        // find would accept at the very end, is then reported as not found.
        searchPos_ = text_.size() + 1;  // until the search text changes
        return;
    }
    SelectFound(found, search_.size());
    searchPos_ = found + search_.size();
}

// Backwards from the start of the selection: the previous occurrence.
void CFindCopyDlg::FindPlainUp() {
    auto* edit = Item<Edit>(kText);
    const int selection = edit != nullptr ? std::min(edit->SelStart(), edit->SelEnd()) : 0;
    const auto before = static_cast<std::size_t>(std::max(selection, 0));
    std::size_t found = std::string::npos;
    // With the selection at 0, before - 1 would wrap round and rfind would search the whole text.
    if (before > 0 && !search_.empty()) {
        // Accepts an occurrence that starts at before - 1 or earlier. With the selection at 10 it
        // may start at 9 and so overlap the selection.
        found = text_.rfind(search_, before - 1);
    }
    if (found == std::string::npos) {
        Warn(kNothingFound);
        return;
    }
    SelectFound(found, search_.size());
    // Lets a downward search continue behind this occurrence when the direction is switched.
    searchPos_ = found + search_.size();
}

// Offsets into text_ serve directly as edit positions, so text_ must equal the control's content;
// FindNext sees to that with UpdateData(true).
void CFindCopyDlg::SelectFound(std::size_t start, std::size_t length) {
    if (auto* edit = Item<Edit>(kText)) {
        edit->SetSel(static_cast<int>(start), static_cast<int>(start + length));
        edit->ScrollCaret();
    }
}

void CFindCopyDlg::ShowXml() {
    UpdateData(true);
    if (!xmlDone_) {
        formatter_.SetText(text_);
        // Text that cannot be tokenized stays on view as it is; the XML choice is disabled and the
        // simple one checked again.
        if (!formatter_.Tokenize()) {
            Check(kXml, false);
            EnableWindow(GetDlgItem(kXml), false);
            Check(kSimple, true);
            return;
        }
        formatter_.Reset();
        // The text is parsed once. Later switches to XML show the formatter's result again without
        // looking at the edit control.
        xmlDone_ = true;
    }
    text_ = formatter_.GetText();
    UpdateData(false);
}

void CFindCopyDlg::ShowSimple() {
    UpdateData(true);
    text_ = simpleText_;
    UpdateData(false);
}

void CFindCopyDlg::Warn(const char* text) {
    MessageBox(Handle(), text, "Warning", MB_ICONWARNING | MB_OK);
}

bool CFindCopyDlg::Checked(int id) const {
    auto* button = Item<Button>(id);
    // A missing control counts as unchecked, so a plain search without an "up" button runs
    // downwards.
    return button != nullptr && button->GetCheck() == BST_CHECKED;
}

void CFindCopyDlg::Check(int id, bool checked) {
    if (auto* button = Item<Button>(id)) {
        button->SetCheck(checked ? BST_CHECKED : BST_UNCHECKED);
    }
}

}  // namespace qm::stlview
