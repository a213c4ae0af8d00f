#pragma once

#include <string>
#include <string_view>

namespace qm::options {

struct Keys;

// What a key's text must be: any text, a decimal integer within [min, max],
// or a flag (0 or 1).
enum class SettingType { kText, kInt, kFlag };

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
    constexpr SettingType Type() const { return type_; }
    constexpr int Min() const { return min_; }
    constexpr int Max() const { return max_; }

    // A key named at run time (the settings verb, a benchmark, a test): the
    // named key of that text when there is one, with its default, else a
    // key without a default. A view of `text`, which must outlive it.
    static SettingKey FromText(std::string_view text);

    friend constexpr bool operator==(const SettingKey& a, const SettingKey& b) {
        return a.text_ == b.text_;
    }

private:
    friend struct Keys;
    constexpr SettingKey(std::string_view text, const char* byDefault = nullptr,
                         SettingType type = SettingType::kText, int min = 0, int max = 0)
        : text_(text), default_(byDefault), type_(type), min_(min), max_(max) {}
    // A flag: 0 or 1.
    static constexpr SettingKey Flag(std::string_view text, const char* byDefault = nullptr) {
        return SettingKey(text, byDefault, SettingType::kFlag, 0, 1);
    }
    // A decimal integer within [min, max].
    static constexpr SettingKey Int(std::string_view text, const char* byDefault, int min,
                                    int max) {
        return SettingKey(text, byDefault, SettingType::kInt, min, max);
    }

    std::string_view text_;
    const char* default_;
    SettingType type_;
    int min_;
    int max_;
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

    // Each key's type and range are the limits of the page that edits it
    // (the Sorting page's times, the STL Debug page's sizes).

    // Sorting page: milliseconds a command waits for a parse, the View
    // output's time limit, the chosen and the available ordering columns.
    static constexpr SettingKey kParseTime =
        SettingKey::Int("sorting_optdlg\\parsetime", "10000", 10000, 100000);
    static constexpr SettingKey kShowTime =
        SettingKey::Int("sorting_optdlg\\showtime", "20000", 10000, 100000);
    static constexpr SettingList kOutputColumns{"sorting_optdlg\\output%d"};
    static constexpr SettingList kAvailableColumns{"sorting_optdlg\\sort%d"};

    // Workspace page: parse only the active project (flag).
    static constexpr SettingKey kActiveOnly = SettingKey::Flag("workspace_optdlg\\activeonly");

    // Bug Report page: write the log file (flag).
    static constexpr SettingKey kActiveLog = SettingKey::Flag("update_optdlg\\activelog");
    // Updates page and the update check.
    static constexpr SettingKey kUseProxy = SettingKey::Flag("update_optdlg\\useproxy");
    static constexpr SettingKey kProxy{"update_optdlg\\proxy"};
    static constexpr SettingKey kPort = SettingKey::Int("update_optdlg\\port", nullptr, 0, 65535);
    static constexpr SettingKey kAuthenticate = SettingKey::Flag("update_optdlg\\authen");
    static constexpr SettingKey kUser{"update_optdlg\\user"};
    // Where the product lives on the web; empty reads as the product's own.
    static constexpr SettingKey kUpdateServer{"update_optdlg\\server"};
    static constexpr SettingKey kProductPage{"update_optdlg\\productpage"};
    static constexpr SettingKey kHomePage{"update_optdlg\\homepage"};
    static constexpr SettingKey kDownloadPage{"update_optdlg\\downloadpage"};
    static constexpr SettingKey kSupportMail{"update_optdlg\\supportmail"};

    // STL Debug page: the container viewer evaluates the type and expands
    // small containers at once; escape forms in the viewer and in Find/Copy.
    static constexpr SettingKey kAutoType = SettingKey::Flag("stldbg_optdlg\\autotype", "1");
    static constexpr SettingKey kAutoExpand = SettingKey::Flag("stldbg_optdlg\\autoexpand", "1");
    static constexpr SettingKey kViewerEscapes =
        SettingKey::Flag("stldbg_optdlg\\showsymbolchange", "0");
    static constexpr SettingKey kFindEscapes = SettingKey::Flag("stldbg_optdlg\\symbolchange", "1");

    // The container viewer: the size below which it expands, its history's
    // length, its font, its two column widths and its history.
    static constexpr SettingKey kViewerExpandBelow =
        SettingKey::Int("stldbgdlg\\autoexpand", "400", 0, 1000);
    static constexpr SettingKey kViewerHistoryLimit =
        SettingKey::Int("stldbgdlg\\limit", "20", 0, 50);
    static constexpr SettingKey kViewerFont{"stldbgdlg\\font"};
    static constexpr SettingKey kViewerValueWidth{"stldbgdlg\\valuename"};
    static constexpr SettingKey kViewerResultWidth{"stldbgdlg\\resultname"};
    static constexpr SettingList kViewerHistory{"history\\history%d"};

    // The Find/Copy dialog: its history's length, its switches, its font
    // and its history.
    static constexpr SettingKey kFindHistoryLimit =
        SettingKey::Int("findcopydlg\\limit", "20", 0, 50);
    static constexpr SettingKey kMatchCase = SettingKey::Flag("findcopydlg\\matchcase", "0");
    static constexpr SettingKey kRegExp = SettingKey::Flag("findcopydlg\\regexp", "0");
    static constexpr SettingKey kSearchUp = SettingKey::Flag("findcopydlg\\up", "0");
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
