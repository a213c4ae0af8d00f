/*
 * Runs the dialog that sizes a container variable, walks a range of it and lists what was found.
 * ChooseKind prepares an evaluator through SizeTextOfKind and fills in the range; Evaluate
 * corrects that range and starts the walk through StartKind. The end of the walk comes back as
 * WM_EVALUATION_DONE, on which ShowResults fills the list from current_. ChooseKind and Evaluate
 * both stop a running walk first, and fences_ keeps the late notice of a stopped walk from being
 * taken for that of the next one.
 */
#include "stlview/dialog/CStlDbgDlg.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

#include "options/placement/Placement.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Geometry.h"
#include "platform/win/ListView.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UpDown.h"
#include "stlview/dialog/TextParts.h"
#include "stlview/findcopy/CFindCopyDlg.h"
#include "stlview/findcopy/ControlEscapes.h"

namespace qm::stlview {

using namespace platform;

namespace {
// Follows every stop of a running walk through the queue (see fences_).
constexpr UINT WM_WALK_FENCE = WM_USER + 60;
constexpr int kNameLimit = 200;
constexpr std::size_t kPartWidth = 80;
constexpr int kMinWidth = 640;
constexpr int kMinHeight = 200;

// The length scan's question, with no owner window.
class OwnerlessUi : public IUiService {
public:
    int MessageBox(const std::string& text, const std::string& caption, UINT type) override {
        return platform::MessageBox(HWND(), text, caption, type);
    }
};

std::string Number(int value) {
    return std::to_string(value);
}

// Text without a leading number gives 0, and a number too large gives ULONG_MAX, which Evaluate
// then cuts to the size.
unsigned long ReadNumber(const std::string& text) {
    return std::strtoul(text.c_str(), nullptr, 10);
}

// Takes blanks and tabs off both ends and keeps those inside; a text of nothing else becomes
// empty, which the callers treat as no name.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}
}  // namespace

// ChooseKind and ShowResults use these positions as plain numbers: 2 to 5 are the tree containers,
// 1 and 6 the vector and the list, the rest are texts. Moving a name or inserting one before the
// end shifts those cases.
const std::vector<std::string>& CStlDbgDlg::KindNames() {
    static const std::vector<std::string> kNames = {
        "std::string", "std::vector", "std::map", "std::multimap", "std::set", "std::multiset",
        "std::list",   "CString",     "CComBSTR", "BSTR/WCHAR *",  "_bstr_t",  "char *"};
    return kNames;
}

CStlDbgDlg::CStlDbgDlg(HWND parent, std::shared_ptr<host::IDebugger> debugger,
                       options::SettingsStore* store)
    : CHHDialog(kTemplateId, parent),
      SettingsSection(options::Keys::kViewerDialog, store),
      evaluators_(std::move(debugger), std::make_shared<OwnerlessUi>()) {
    helpId = 0x30000011;
    useControlId = 1;
}

CStlDbgDlg::~CStlDbgDlg() {
    // A walk still running ends here, its parked pointer put back, before
    // the evaluators go.
    if (current_ != nullptr) {
        current_->Stop();
    }
}

void CStlDbgDlg::SetVariableName(const std::string& name) {
    // As much as the name box takes: a longer selection would be refused by
    // every reading of the controls.
    name_ = name.substr(0, kNameLimit);
    // Without a window the name waits in name_ until OnInitDialog writes it to the box.
    if (Handle()) {
        UpdateData(false);
    }
}

// The name first: a range the exchange refuses never keeps the name unread.
void CStlDbgDlg::DoDataExchange(DataExchange& dx) {
    DDX_CBString(dx, kName, name_);
    DDV_MaxChars(dx, name_, kNameLimit);
    DDX_Text(dx, kFrom, from_);
    DDV_MaxChars(dx, from_, kRangeDigits);
    DDX_Text(dx, kTo, to_);
    DDV_MaxChars(dx, to_, kRangeDigits);
}

// The order matters: the columns must exist before LoadSettings sets their widths, and the kind
// list must be filled before ChooseKind reads or moves its selection.
bool CStlDbgDlg::OnInitDialog() {
    CHHDialog::OnInitDialog();
    layout_.AddFromTemplate(*this);
    if (auto* list = Item<ListView>(kList)) {
        list->DeleteColumn(0);
        list->InsertColumn(0, "Variable Path", LVCFMT_LEFT);
        list->InsertColumn(1, "Variable values", LVCFMT_LEFT);
    }
    UpdateData(false);
    if (auto* kinds = Item<ComboBox>(kKinds)) {
        for (const auto& name : KindNames()) {
            kinds->AddString(name);
        }
        kinds->SetCurSel(0);
    }
    EnableRange(false);
    LoadSettings();
    options::ApplyPlacement(*this, Handle());
    // New names are appended, so the oldest stand in front and go first: with a limit of 10 and 12
    // entries, the first two are erased. A negative limit counts as 0 and empties the history.
    const auto keep = static_cast<std::size_t>(std::max(historyLimit_, 0));
    if (history_.size() > keep) {
        history_.erase(history_.begin(), history_.end() - static_cast<std::ptrdiff_t>(keep));
    }
    if (auto* names = Item<ComboBox>(kName)) {
        for (const auto& entry : history_) {
            names->AddString(entry);
        }
    }
    // A name set before the window opened is sized here, and evaluated at once if auto expand
    // allows it.
    ChooseKind();
    return true;
}

void CStlDbgDlg::LoadSettings() {
    SettingsSection::LoadSettings();
    // Without a store the members keep their initial values, among them autoTypePending_ 1 and
    // autoExpand_ 0: the kind is still searched for, but no walk starts by itself.
    if (Store() == nullptr) {
        return;
    }
    escape_ = Store()->GetInt(options::Keys::kViewerEscapes);
    // The stored setting only arms the search; ChooseKind clears the flag after the first name it
    // has searched the kinds for.
    autoTypePending_ = Store()->GetInt(options::Keys::kAutoType);
    autoExpand_ = Store()->GetInt(options::Keys::kAutoExpand);
    autoExpandMax_ = GetInt(options::Keys::kViewerExpandBelow);
    historyLimit_ = GetInt(options::Keys::kViewerHistoryLimit);
    font_ = options::FontSetting::FromStored(GetString(options::Keys::kViewerFont));
    SetFont(GetDlgItem(kList), font_.Font(), true);
    history_ = Store()->GetList(options::Keys::kViewerHistory);
    if (auto* list = Item<ListView>(kList)) {
        const int path = GetInt(options::Keys::kViewerValueWidth);
        const int value = GetInt(options::Keys::kViewerResultWidth);
        list->SetColumnWidth(0, path > 0 ? path : 100);
        list->SetColumnWidth(1, value > 0 ? value : 400);
        // With no stored width a column fits its texts where they are drawn
        // (the paths are long, "( Element 0 ).second"); the width above is
        // what it has until then.
        for (const auto& [column, stored] : {std::pair{0, path}, std::pair{1, value}}) {
            if (stored <= 0) {
                list->SetColumnWidth(column, platform::LVSCW_AUTOSIZE_USEHEADER);
            }
        }
    }
}

void CStlDbgDlg::SaveSettings() {
    SettingsSection::SaveSettings();
    if (Store() == nullptr) {
        return;
    }
    // The dialog has no way to report history the registry kept while its
    // window goes; the store reads it back at the next start.
    static_cast<void>(Store()->DeleteList(options::Keys::kViewerHistory));
    Store()->SetList(options::Keys::kViewerHistory, history_);
    if (auto* list = Item<ListView>(kList)) {
        // A width the user chose is kept; a fitted one fits again next time.
        for (const auto& [column, key] : {std::pair{0, &options::Keys::kViewerValueWidth},
                                          std::pair{1, &options::Keys::kViewerResultWidth}}) {
            if (!list->FitsText(column)) {
                SetInt(*key, list->GetColumnWidth(column));
            }
        }
    }
}

LRESULT CStlDbgDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_EVALUATION_DONE) {
        ShowResults();
        return 0;
    }
    if (message == WM_WALK_FENCE) {
        // Posted messages arrive in order, so a done notice queued ahead of this fence has already
        // been through ShowResults and was dropped there.
        --fences_;
        return 0;
    }
    return CHHDialog::WindowProc(message, wParam, lParam);
}

bool CStlDbgDlg::OnCommand(int id, unsigned code) {
    if (id == kKinds && code == CBN_SELCHANGE) {
        ChooseKind();
        return true;
    }
    if (id == kName && (code == CBN_SELCHANGE || code == CBN_EDITCHANGE)) {
        // The size found belongs to the old name: no range until it is chosen again.
        StopRunningWalk();
        // Evaluate takes a disabled To box as the sign that no size is known, so the button does
        // nothing until ChooseKind enables the range again.
        EnableWindow(GetDlgItem(kFrom), false);
        EnableWindow(GetDlgItem(kTo), false);
        return true;
    }
    if (code != BN_CLICKED) {
        return false;
    }
    switch (id) {
        case kEvaluate:
            Evaluate();
            return true;
        case kCopy:
            Copy();
            return true;
        case kAbort:
            Abort();
            return true;
        case kAutoType:
            // Asks for one search over all kinds, whatever the stored setting says.
            autoTypePending_ = 1;
            ChooseKind();
            return true;
        default:
            return false;
    }
}

void CStlDbgDlg::OnSize(UINT, int, int) {
    layout_.Reposition();
}

void CStlDbgDlg::OnGetMinMaxInfo(MINMAXINFO& info) {
    info.ptMinTrackSize = POINT{kMinWidth, kMinHeight};
}

void CStlDbgDlg::OnDestroy() {
    // The walk is stopped first, and the placement and column widths are read while the window and
    // its list still exist.
    StopRunningWalk();
    options::CapturePlacement(*this, Handle());
    SaveSettings();
}

void CStlDbgDlg::ReadControls() {
    UpdateData(true);
    name_ = Trim(name_);
}

// Gives -1 when there is no kind list, for which ShowResults lists nothing.
int CStlDbgDlg::SelectedKind() const {
    auto* kinds = Item<ComboBox>(kKinds);
    return kinds != nullptr ? kinds->GetCurSel() : -1;
}

void CStlDbgDlg::EnableRange(bool enable) {
    for (int id : {kFromSpin, kToSpin, kFrom, kTo}) {
        EnableWindow(GetDlgItem(id), enable);
    }
}

// The evaluators allow no Prepare or Start during a walk.
void CStlDbgDlg::StopRunningWalk() {
    if (walkRunning_) {
        Abort();
    }
}

// An empty result means that the kind does not fit: no name, no evaluator, or a failed Prepare. An
// empty container gives "0" and so counts as a fit. current_ moves to the evaluator asked for even
// when its Prepare fails.
std::string CStlDbgDlg::SizeTextOfKind(int kind) {
    ReadControls();
    if (name_.empty()) {
        return {};
    }
    current_ = evaluators_.GetEvaluator(kind);
    return current_ != nullptr ? SizeTextOfEvaluator(*current_) : std::string();
}

std::string CStlDbgDlg::SizeTextOfEvaluator(CContainerEvaluator& evaluator) {
    evaluator.SetVariableName(name_);
    if (!evaluator.Prepare()) {
        return {};
    }
    // Set only on success, so after a failure size_ still holds the earlier size. ChooseKind
    // disables the To box in that case, which makes Evaluate return early.
    size_ = evaluator.GetSize();
    return Number(size_);
}

// Clears the old rows and starts the walk. It does not name the variable or call Prepare itself;
// both were done when ChooseKind asked for the size.
void CStlDbgDlg::StartKind(int kind, int from, int to) {
    if (name_.empty()) {
        return;
    }
    HWND list = GetDlgItem(kList);
    LockWindowUpdate(list);
    if (auto* view = Item<ListView>(kList)) {
        view->DeleteAllItems();
    }
    LockWindowUpdate(HWND());
    // Copy looks up text rows in this list by row number, so it is emptied together with the rows.
    textParts_.clear();
    current_ = evaluators_.GetEvaluator(kind);
    StartCurrent(from, to);
}

void CStlDbgDlg::StartCurrent(int from, int to) {
    if (current_ == nullptr) {
        return;
    }
    current_->SetProgressWindow(GetDlgItem(kProgress));
    // Start may refuse, and the flag then stays false, so no stop or fence follows for a walk that
    // never ran.
    walkRunning_ = current_->Start(from, to);
}

void CStlDbgDlg::ChooseKind() {
    StopRunningWalk();
    ReadControls();
    if (!name_.empty()) {
        std::string sizeText;
        if (autoTypePending_ != 0) {
            int found = 0;
            const int kinds = static_cast<int>(KindNames().size());
            // The kinds are tried in list order and the first one that gives a size wins, with
            // current_ left on its evaluator.
            for (; found < kinds; ++found) {
                sizeText = SizeTextOfKind(found);
                if (!sizeText.empty()) {
                    break;
                }
            }
            if (found == kinds) {
                found = 0;  // nothing fits: the list keeps its first name
            } else if (found == 2 && current_ != nullptr) {
                // The evaluator found at position 2 can report any of four tree kinds, and the
                // table turns its code into a list position: code 0 selects std::multimap at 3,
                // code 2 selects std::set at 4. A code outside 0 to 3 stays at std::map.
                static constexpr int kTreeKinds[] = {3, 2, 4, 5};  // by kind code
                const int code = current_->GetKindCode();
                found = code >= 0 && code < 4 ? kTreeKinds[code] : 2;
            }
            if (auto* combo = Item<ComboBox>(kKinds)) {
                combo->SetCurSel(found);
            }
            // The search is used up, so a kind the user picks afterwards is taken as it is. With
            // an empty name this is not reached and the search stays pending.
            autoTypePending_ = 0;
        } else {
            sizeText = SizeTextOfKind(SelectedKind());
        }
        if (!sizeText.empty()) {
            EnableRange(true);
            for (int id : {kFromSpin, kToSpin}) {
                if (auto* spin = Item<UpDown>(id)) {
                    spin->SetRange32(0, std::max(size_, 0));
                }
            }
            // The whole container is the default range; a size of 7 gives From 0 and To 7.
            from_ = "0";
            to_ = sizeText;
            EnableWindow(GetDlgItem(kCopy), true);
        } else {
            EnableRange(false);
            EnableWindow(GetDlgItem(kCopy), false);
        }
    }
    // The new range must be in the controls before Evaluate runs, because Evaluate reads them back
    // into from_ and to_.
    UpdateData(false);
    // The limit itself is excluded: at 100, a size of 99 is evaluated at once and a size of 100
    // waits for the button.
    if (size_ > 0 && size_ < autoExpandMax_ && autoExpand_ != 0) {
        Evaluate();
    }
}

void CStlDbgDlg::Evaluate() {
    StopRunningWalk();
    ReadControls();
    if (!IsWindowEnabled(GetDlgItem(kTo))) {
        return;  // no size is known for this name and kind
    }
    unsigned long from = ReadNumber(from_);
    unsigned long to = ReadNumber(to_);
    // Going through unsigned keeps the value within 32 bits where unsigned long is wider: a size_
    // of -1 compares as 4294967295.
    const auto size = static_cast<unsigned long>(static_cast<unsigned>(size_));
    if (to > size) {
        to = size;
        to_ = Number(size_);
        UpdateData(false);
    }
    // With size 5, From 8 and To 3 become 3 and 8 here, and the check below cuts To to 5. From 8
    // and To 9 end as 5 and 5. The texts are swapped along with the numbers so that the boxes show
    // the range walked.
    if (to < from) {
        std::swap(from, to);
        std::swap(from_, to_);
        UpdateData(false);
    }
    if (to > size) {
        // A From above the size, swapped into To: the walk would go on past
        // the last element (a tree's header node, then round again).
        to = size;
        to_ = Number(size_);
        UpdateData(false);
    }
    // Kept apart from the boxes, which the user can edit while the walk runs; the rows are
    // labelled from these when the results come.
    walkFrom_ = static_cast<int>(std::min<unsigned long>(from, INT_MAX));
    walkTo_ = static_cast<int>(std::min<unsigned long>(to, INT_MAX));
    StartKind(SelectedKind(), walkFrom_, walkTo_);
    // A name already in the history keeps its place and is not added twice.
    if (!name_.empty() && std::find(history_.begin(), history_.end(), name_) == history_.end()) {
        history_.push_back(name_);
    }
    // Nothing to abort when no walk started (the debugger is not ready):
    // no notice would ever turn the button off again.
    EnableWindow(GetDlgItem(kAbort), walkRunning_);
    UpdateData(false);
}

void CStlDbgDlg::ShowResults() {
    if (fences_ > 0) {
        return;  // the notice of a walk stopped since
    }
    walkRunning_ = false;
    // The selection is still the kind that was walked, since a change in the kind list goes
    // through ChooseKind, which stops the walk.
    switch (SelectedKind()) {
        case 1:
        case 4:
        case 5:
        case 6:
            ShowElements();
            break;
        case 2:
        case 3:
            ShowPairs();
            break;
        case 0:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
            ShowText();
            break;
        default:
            break;
    }
    EnableWindow(GetDlgItem(kAbort), false);
}

template <typename Fill>
void CStlDbgDlg::FillList(int rows, Fill&& fill) {
    // Calls fill with the row numbers from 0 upwards, so each InsertItem lands right behind the
    // rows already there. The update lock holds back repainting until the last row is in.
    auto* list = Item<ListView>(kList);
    if (list == nullptr) {
        return;
    }
    HWND progress = GetDlgItem(kProgress);
    LockWindowUpdate(list->Handle());
    // The positions run from 0 to rows - 1, so with 10 rows the last one, 9, fills the bar.
    SendMessage(progress, PBM_SETRANGE32, 0, rows - 1);
    SendMessage(progress, PBM_SETPOS, 0, 0);
    for (int row = 0; row < rows; ++row) {
        fill(*list, row);
        SendMessage(progress, PBM_SETPOS, static_cast<WPARAM>(row), 0);
    }
    LockWindowUpdate(HWND());
}

void CStlDbgDlg::ShowElements() {
    if (current_ == nullptr) {
        return;
    }
    // The evaluator counts from the start of the walk, the labels from the start of the container:
    // with From 3, GetValue(0) is shown as "( Element 3 )".
    FillList(current_->GetCount(), [&](ListView& list, int i) {
        list.InsertItem(i, "( Element " + Number(i + walkFrom_) + " )");
        list.SetItemText(i, 1, current_->GetValue(i));
    });
}

void CStlDbgDlg::ShowPairs() {
    if (current_ == nullptr) {
        return;
    }
    const int count = current_->GetCount();
    // Each element takes two rows, the even one for first and the odd one for second: row 5 is the
    // second of value 2. Copy undoes the same mapping.
    FillList(count * 2, [&](ListView& list, int row) {
        const int i = row / 2;
        if (row % 2 == 0) {
            list.InsertItem(row, "( Element " + Number(i + walkFrom_) + " ).first");
            list.SetItemText(row, 1, current_->GetValue(i));
        } else {
            list.InsertItem(row, "( Element " + Number(i + walkFrom_) + " ).second");
            list.SetItemText(row, 1, current_->GetSecond(i));
        }
    });
}

void CStlDbgDlg::ShowText() {
    if (current_ == nullptr) {
        return;
    }
    // To is the number of characters shown, From the first of them.
    textParts_ = SplitTextParts(current_->GetValue(walkFrom_),
                                static_cast<std::size_t>(std::max(walkTo_, 0)), kPartWidth);
    // A limit of 200 characters gives three parts, of 80, 80 and 40 characters, if the text is
    // that long.
    FillList(static_cast<int>(textParts_.size()), [&](ListView& list, int i) {
        const std::string& part = textParts_[static_cast<std::size_t>(i)];
        list.InsertItem(i, "part " + Number(i));
        list.SetItemText(i, 1, escape_ != 0 ? EscapeControlCharacters(part) : part);
    });
}

void CStlDbgDlg::Abort() {
    if (current_ != nullptr) {
        current_->Stop();
    }
    if (walkRunning_) {
        // A walk that finished just before the stop may have posted its notice.
        ++fences_;
        // Say a walk has its notice queued when it is stopped and a new one starts. The notice is
        // dropped because fences_ is 1, then the fence brings it back to 0, and the new walk's
        // notice is shown. A count is kept because several stops can be waiting in the queue.
        PostMessage(Handle(), WM_WALK_FENCE, 0, 0);
        walkRunning_ = false;
    }
    SendMessage(GetDlgItem(kProgress), PBM_SETPOS, 0, 0);
    EnableWindow(GetDlgItem(kAbort), false);
}

void CStlDbgDlg::Copy() {
    if (current_ == nullptr) {
        return;
    }
    CFindCopyDlg findCopy(HWND(), Store());
    // This code has its own numbering, different from the positions in the kind list: here 0 and 1
    // mean pairs and 4 means text.
    const int code = current_->GetKindCode();
    std::vector<int> rows;
    if (auto* list = Item<ListView>(kList)) {
        rows = list->GetSelectedRows();
    }
    // Puts the lines in the order of the list, whatever order the selection comes in.
    std::sort(rows.begin(), rows.end());
    for (int row : rows) {
        if (code == 0 || code == 1) {
            findCopy.AddLine(row % 2 == 0 ? current_->GetValue(row / 2)
                                          : current_->GetSecond(row / 2));
        } else if (code == 4) {
            if (row >= 0 && static_cast<std::size_t>(row) < textParts_.size()) {
                findCopy.AddLine(textParts_[static_cast<std::size_t>(row)]);
            }
        } else {
            findCopy.AddLine(current_->GetValue(row));
        }
    }
    // With no row selected, a text is still handed over: from character 0 and without the cut at
    // To that the listed parts have.
    if (rows.empty() && code == 4) {
        findCopy.AddLine(current_->GetValue(0));
    }
    findCopy.DoModal();
}

}  // namespace qm::stlview
