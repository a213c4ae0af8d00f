#pragma once

#include <string>
#include <string_view>

namespace qm::options {

struct Keys;

// A settings key as the store keeps it: "group\name", lower case, and its
// built-in default (none: it reads as empty text or 0 until written). The
// program's own keys are the constants of Keys below, so a key without a
// name there does not compile; FromText is for keys a person types.
class SettingKey {
public:
    constexpr std::string_view Text() const { return text_; }
    // The text before the first backslash (all of it when there is none).
    constexpr std::string_view Group() const { return text_.substr(0, text_.find('\\')); }
    // The built-in default, or null when the key has none.
    constexpr const char* Default() const { return default_; }

    // A key named at run time (the settings verb, a benchmark, a test): the
    // named key of that text when there is one, with its default, else a
    // key without a default. A view of `text`, which must outlive it.
    static SettingKey FromText(std::string_view text);

    friend constexpr bool operator==(const SettingKey& a, const SettingKey& b) {
        return a.text_ == b.text_;
    }

private:
    friend struct Keys;
    constexpr SettingKey(std::string_view text, const char* byDefault = nullptr)
        : text_(text), default_(byDefault) {}

    std::string_view text_;
    const char* default_;
};

// A list: keys made from a pattern "group\prefix%d", numbered from 1.
class SettingList {
public:
    constexpr std::string_view Pattern() const { return pattern_; }

private:
    friend struct Keys;
    constexpr explicit SettingList(std::string_view pattern) : pattern_(pattern) {}

    std::string_view pattern_;
};

// The group of a SettingsSection: the registry key below the settings key
// that holds the section's values.
class SettingGroup {
public:
    constexpr std::string_view Text() const { return text_; }

private:
    friend struct Keys;
    constexpr explicit SettingGroup(std::string_view text) : text_(text) {}

    std::string_view text_;
};

// A name that every SettingsSection has in its own group (its window
// rectangle).
class SettingName {
public:
    constexpr std::string_view Text() const { return text_; }

private:
    friend struct Keys;
    constexpr explicit SettingName(std::string_view text) : text_(text) {}

    std::string_view text_;
};

// Every key of the settings, named once. The texts are what stored
// registry files hold: they never change.
struct Keys {
    Keys() = delete;

    // Groups of the pages and dialogs that derive from SettingsSection.
    static constexpr SettingGroup kKeywordsPage{"keywords_optdlg"};
    static constexpr SettingGroup kSortingPage{"sorting_optdlg"};
    static constexpr SettingGroup kWorkspacePage{"workspace_optdlg"};
    static constexpr SettingGroup kUpdatePage{"update_optdlg"};
    static constexpr SettingGroup kStlDebugPage{"stldbg_optdlg"};
    static constexpr SettingGroup kViewerDialog{"stldbgdlg"};
    static constexpr SettingGroup kFindCopyDialog{"findcopydlg"};

    // A section's window rectangle, in its own group.
    static constexpr SettingName kLeft{"left"};
    static constexpr SettingName kTop{"top"};
    static constexpr SettingName kRight{"right"};
    static constexpr SettingName kBottom{"bottom"};

    // The keywords searched for in comments and their descriptions (same
    // number); the first of each has a default.
    static constexpr SettingList kKeywords{"search\\search%d"};
    static constexpr SettingList kDescriptions{"search\\text%d"};
    static constexpr SettingKey kFirstKeyword{"search\\search1", "// NOTE: "};
    static constexpr SettingKey kFirstDescription{"search\\text1",
                                                  "Carefully read notes about code"};

    // Keywords page: the file extensions parsed, each followed by ";".
    static constexpr SettingKey kExtensions{"keywords_optdlg\\extensions",
                                            ".cpp;.hpp;.hxx;.cxx;.c;.h;"};

    // Sorting page: milliseconds a command waits for a parse, the View
    // output's time limit, the chosen and the available ordering columns.
    static constexpr SettingKey kParseTime{"sorting_optdlg\\parsetime", "10000"};
    static constexpr SettingKey kShowTime{"sorting_optdlg\\showtime", "20000"};
    static constexpr SettingList kOutputColumns{"sorting_optdlg\\output%d"};
    static constexpr SettingList kAvailableColumns{"sorting_optdlg\\sort%d"};

    // Workspace page: parse only the active project (flag).
    static constexpr SettingKey kActiveOnly{"workspace_optdlg\\activeonly"};

    // Bug Report page: write the log file (flag).
    static constexpr SettingKey kActiveLog{"update_optdlg\\activelog"};
    // Updates page and the update check.
    static constexpr SettingKey kUseProxy{"update_optdlg\\useproxy"};
    static constexpr SettingKey kProxy{"update_optdlg\\proxy"};
    static constexpr SettingKey kPort{"update_optdlg\\port"};
    static constexpr SettingKey kAuthenticate{"update_optdlg\\authen"};
    static constexpr SettingKey kUser{"update_optdlg\\user"};
    // Where the product lives on the web; empty reads as the product's own.
    static constexpr SettingKey kUpdateServer{"update_optdlg\\server"};
    static constexpr SettingKey kProductPage{"update_optdlg\\productpage"};
    static constexpr SettingKey kHomePage{"update_optdlg\\homepage"};
    static constexpr SettingKey kDownloadPage{"update_optdlg\\downloadpage"};
    static constexpr SettingKey kSupportMail{"update_optdlg\\supportmail"};

    // STL Debug page: the container viewer evaluates the type and expands
    // small containers at once; escape forms in the viewer and in Find/Copy.
    static constexpr SettingKey kAutoType{"stldbg_optdlg\\autotype", "1"};
    static constexpr SettingKey kAutoExpand{"stldbg_optdlg\\autoexpand", "1"};
    static constexpr SettingKey kViewerEscapes{"stldbg_optdlg\\showsymbolchange", "0"};
    static constexpr SettingKey kFindEscapes{"stldbg_optdlg\\symbolchange", "1"};

    // The container viewer: the size below which it expands, its history's
    // length, its font, its two column widths and its history.
    static constexpr SettingKey kViewerExpandBelow{"stldbgdlg\\autoexpand", "400"};
    static constexpr SettingKey kViewerHistoryLimit{"stldbgdlg\\limit", "20"};
    static constexpr SettingKey kViewerFont{"stldbgdlg\\font"};
    static constexpr SettingKey kViewerValueWidth{"stldbgdlg\\valuename"};
    static constexpr SettingKey kViewerResultWidth{"stldbgdlg\\resultname"};
    static constexpr SettingList kViewerHistory{"history\\history%d"};

    // The Find/Copy dialog: its history's length, its switches, its font
    // and its history.
    static constexpr SettingKey kFindHistoryLimit{"findcopydlg\\limit", "20"};
    static constexpr SettingKey kMatchCase{"findcopydlg\\matchcase", "0"};
    static constexpr SettingKey kRegExp{"findcopydlg\\regexp", "0"};
    static constexpr SettingKey kSearchUp{"findcopydlg\\up", "0"};
    static constexpr SettingKey kXmlView{"findcopydlg\\xmlview"};
    static constexpr SettingKey kFindFont{"findcopydlg\\font"};
    static constexpr SettingList kFindHistory{"findhistory\\history%d"};

    // Every key above; those with a default, in this order, are what
    // SettingsStore::SetDefaults puts into memory.
    static constexpr const SettingKey* kAll[] = {
        &kFirstKeyword,
        &kFirstDescription,
        &kExtensions,
        &kParseTime,
        &kShowTime,
        &kAutoType,
        &kAutoExpand,
        &kViewerEscapes,
        &kFindEscapes,
        &kViewerExpandBelow,
        &kViewerHistoryLimit,
        &kFindHistoryLimit,
        &kMatchCase,
        &kRegExp,
        &kSearchUp,
        &kActiveOnly,
        &kActiveLog,
        &kUseProxy,
        &kProxy,
        &kPort,
        &kAuthenticate,
        &kUser,
        &kUpdateServer,
        &kProductPage,
        &kHomePage,
        &kDownloadPage,
        &kSupportMail,
        &kViewerFont,
        &kViewerValueWidth,
        &kViewerResultWidth,
        &kXmlView,
        &kFindFont,
    };
};

}  // namespace qm::options
