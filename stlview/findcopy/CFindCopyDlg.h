#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "help/CHHDialog.h"
#include "options/placement/AnchoredControl.h"
#include "options/placement/FontSetting.h"
#include "options/settings/SettingsSection.h"
#include "stlview/xml/CXmlViewFormatter.h"

namespace qm::stlview {

// "Select Needed Text and Copy to Clipboard": the container viewer's
// selected values, one a line, to search (plain or by regular expression),
// to see as indented XML, and to copy a part of to the clipboard.
class CFindCopyDlg : public help::CHHDialog, public options::SettingsSection {
public:
    static constexpr int kTemplateId = 116;
    // The template's controls.
    enum ControlId : int {
        kSearchCombo = 236,
        kText = 214,
        kFindNext = 232,
        kRegExp = 260,
        kMatchCase = 251,
        kDirection = 219,
        kUp = 274,
        kDown = 220,
        kXml = 285,
        kSimple = 286,
    };
    static constexpr const char* kNothingFound = "Nothing found!";
    static constexpr const char* kWrongRegExp = "Wrong RegExp expression!";

    CFindCopyDlg(platform::HWND parent, options::SettingsStore* store);

    // Before the dialog is shown: one line of the text, control characters
    // escaped when "stldbg_optdlg\symbolchange" is set.
    void AddLine(const std::string& line);

    const std::string& Text() const { return text_; }
    const std::vector<std::string>& History() const { return history_; }
    std::size_t SearchPosition() const { return searchPos_; }

    void LoadSettings() override;
    void SaveSettings() override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(int id, unsigned code) override;
    void OnSize(platform::UINT type, int cx, int cy) override;
    void OnGetMinMaxInfo(platform::MINMAXINFO& info) override;
    void OnDestroy() override;
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    void FindNext();
    void FindRegExp();
    void FindPlainDown();
    void FindPlainUp();
    void ShowXml();
    void ShowSimple();
    void EnableDirection();
    void SelectFound(std::size_t start, std::size_t length);
    void Warn(const char* text);
    bool Checked(int id) const;
    void Check(int id, bool checked);

    options::AnchoredLayout layout_;
    std::string text_;
    int regexp_ = 0;
    int matchCase_ = 0;
    std::string search_;
    std::size_t searchPos_ = 0;
    std::string simpleText_;
    CXmlViewFormatter formatter_;
    bool xmlDone_ = false;
    int escape_ = 0;
    int historyLimit_ = 0;
    std::vector<std::string> history_;
    options::FontSetting font_;
};

}  // namespace qm::stlview
