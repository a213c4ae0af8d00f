#pragma once

#include <memory>
#include <string>
#include <vector>

#include "help/CHHDialog.h"
#include "host/api/IDebugger.h"
#include "options/placement/AnchoredControl.h"
#include "options/placement/FontSetting.h"
#include "options/settings/SettingsSection.h"
#include "stlview/evaluator/CEvaluatorSet.h"

namespace qm::stlview {

// "Debug STL Containers...": names a variable of the debugged program,
// finds or is told its kind, walks the chosen range of its elements on the
// evaluator's worker and lists them as path and value; "C&opy" hands the
// selected rows to the Find/Copy dialog.
class CStlDbgDlg : public help::CHHDialog, public options::SettingsSection {
public:
    static constexpr int kTemplateId = 105;
    // From and To hold any count the dialog writes: a size is 32-bit, so 10 digits.
    static constexpr int kRangeDigits = 10;
    // The template's controls.
    enum ControlId : int {
        kAbort = 200,
        kCopy = 213,
        kFrom = 222,
        kTo = 223,
        kProgress = 227,
        kEvaluate = 228,
        kList = 261,
        kFromSpin = 267,
        kToSpin = 268,
        kKinds = 273,
        kName = 277,
        kAutoType = 289,
    };
    // The type list, in the order the evaluator set is indexed by.
    static const std::vector<std::string>& KindNames();

    CStlDbgDlg(platform::HWND parent, std::shared_ptr<host::IDebugger> debugger,
               options::SettingsStore* store);
    ~CStlDbgDlg() override;

    // The name to look at; shown at once when the window exists.
    void SetVariableName(const std::string& name);

    const std::vector<std::string>& History() const { return history_; }
    int Size() const { return size_; }
    CContainerEvaluator* CurrentEvaluator() const { return current_; }
    // A walk was started and neither its results were shown nor was it
    // aborted.
    bool WalkRunning() const { return walkRunning_; }

    void LoadSettings() override;
    void SaveSettings() override;

    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, unsigned code) override;
    void OnSize(platform::UINT type, int cx, int cy) override;
    void OnGetMinMaxInfo(platform::MINMAXINFO& info) override;
    void OnDestroy() override;
    void DoDataExchange(platform::DataExchange& dx) override;

    // The evaluator operations, overridable in this order.
    virtual std::string SizeTextOfKind(int kind);
    virtual void StartKind(int kind, int from, int to);
    virtual void StartCurrent(int from, int to);
    virtual void ShowPairs();
    virtual void ShowElements();
    virtual void ShowText();
    virtual std::string SizeTextOfEvaluator(CContainerEvaluator& evaluator);

private:
    void ChooseKind();
    void Evaluate();
    void ShowResults();
    void Abort();
    void Copy();
    // Reads the controls, the name trimmed of blanks and tabs.
    void ReadControls();
    void StopRunningWalk();
    void EnableRange(bool enable);
    int SelectedKind() const;
    // Fills the list under a window-update lock, driving the progress bar.
    template <typename Fill>
    void FillList(int rows, Fill&& fill);

    options::AnchoredLayout layout_;
    CEvaluatorSet evaluators_;
    CContainerEvaluator* current_ = nullptr;
    std::string from_;
    std::string to_;
    std::string name_;
    options::FontSetting font_;
    std::vector<std::string> history_;
    int historyLimit_ = 0;
    int autoExpandMax_ = 0;
    int autoExpand_ = 0;
    int size_ = 0;
    int autoTypePending_ = 1;
    int escape_ = 0;
    // The parts the text rows show, before escape replacement (for Copy).
    std::vector<std::string> textParts_;
    // The range the last walk was started with; its rows are labelled by it.
    int walkFrom_ = 0;
    int walkTo_ = 0;
    bool walkRunning_ = false;
    // Fences posted after stopping a walk that are not yet back: a done
    // notice ahead of one belongs to a stopped walk.
    int fences_ = 0;
};

}  // namespace qm::stlview
