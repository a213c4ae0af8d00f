#include "platform/win/DialogTemplate.h"

#include <charconv>
#include <map>
#include <set>

#include "platform/win/Styles.h"

// The text form, one statement a line:
//
//   dialog 113 "Please Enter Password" 0 0 186 62 popup caption sysmenu modalframe
//   font "MS Sans Serif" 8
//   static -1 "Password:" 7 9 40 8
//   edit 254 "" 50 7 128 12 tabstop password
//   button 1 "OK" 74 30 50 14 tabstop default
//
// A control is its kind, id, text, x, y, width and height in dialog units,
// then flags: style words (below) and anchor=N, buddy=ID, bitmap=ID.
// Controls get WS_CHILD and WS_VISIBLE unless "hidden"; ids other than -1
// are unique.
namespace qm::platform {

namespace {

struct Kind {
    const char* className;
    DWORD style;
};

// The style is a base onto which Item and Flag OR further bits. Button, checkbox, radio and
// groupbox share one class and differ only in their type bits.
const std::map<std::string, Kind, std::less<>> kKinds = {
    {"button", {"Button", BS_PUSHBUTTON}},
    {"checkbox", {"Button", BS_AUTOCHECKBOX}},
    {"radio", {"Button", BS_AUTORADIOBUTTON}},
    {"groupbox", {"Button", BS_GROUPBOX}},
    {"static", {"Static", 0}},
    {"picture", {"Static", SS_BITMAP}},
    {"edit", {"Edit", 0}},
    {"combobox", {"ComboBox", 0}},
    {"listbox", {"ListBox", LBS_NOTIFY}},
    {"listview", {"SysListView32", 0}},
    {"treeview", {"SysTreeView32", 0}},
    {"progress", {"msctls_progress32", 0}},
    {"updown", {"msctls_updown32", 0}},
};

// Where the value is 0, the entry only makes the word known and Flag chooses the bits. The word
// default can be ORed in because BS_PUSHBUTTON is 0, leaving BS_DEFPUSHBUTTON as the button's
// type.
const std::map<std::string, DWORD, std::less<>> kControlFlags = {
    {"tabstop", WS_TABSTOP},
    {"group", WS_GROUP},
    {"disabled", WS_DISABLED},
    {"border", WS_BORDER},
    {"vscroll", WS_VSCROLL},
    {"hscroll", WS_HSCROLL},
    {"default", BS_DEFPUSHBUTTON},
    {"multiline", ES_MULTILINE | ES_AUTOVSCROLL},
    {"readonly", ES_READONLY},
    {"number", ES_NUMBER},
    {"password", ES_PASSWORD},
    {"nohidesel", ES_NOHIDESEL},
    {"autohscroll", ES_AUTOHSCROLL},
    {"wantreturn", ES_WANTRETURN},
    {"dropdown", CBS_DROPDOWN},
    {"dropdownlist", CBS_DROPDOWNLIST},
    {"sort", 0},  // CBS_SORT or LBS_SORT, by kind
    {"extendedsel", LBS_EXTENDEDSEL},
    {"report", LVS_REPORT},
    {"singlesel", LVS_SINGLESEL},
    {"showselalways", 0},  // LVS_ or TVS_, by kind
    {"hasbuttons", TVS_HASBUTTONS},
    {"haslines", TVS_HASLINES},
    {"linesatroot", TVS_LINESATROOT},
    {"notooltips", TVS_NOTOOLTIPS},
    {"setbuddyint", UDS_SETBUDDYINT},
    {"alignright", UDS_ALIGNRIGHT},
    {"arrowkeys", UDS_ARROWKEYS},
    {"nothousands", UDS_NOTHOUSANDS},
    {"centerimage", SS_CENTERIMAGE},
    {"hidden", 0},
};

const std::map<std::string, DWORD, std::less<>> kDialogFlags = {
    {"popup", WS_POPUP},       {"child", WS_CHILD},           {"caption", WS_CAPTION},
    {"sysmenu", WS_SYSMENU},   {"thickframe", WS_THICKFRAME}, {"modalframe", DS_MODALFRAME},
    {"center", DS_CENTER},     {"border", WS_BORDER},         {"contexthelp", DS_CONTEXTHELP},
    {"disabled", WS_DISABLED},
};

// Reads decimal or 0x hexadecimal and writes value only on success. The whole word must be used
// up, so 12a fails, as do an empty word and a bare 0x. The limit applies before the sign is put
// back, so -2147483648 is refused too.
bool ReadNumber(const std::string& word, int& value) {
    const char* begin = word.data();
    const char* end = begin + word.size();
    int base = 10;
    bool negative = false;
    // The sign and prefix are taken off by hand because from_chars does not accept 0x; this way
    // -0x10 reads as -16.
    if (begin != end && *begin == '-') {
        negative = true;
        ++begin;
    }
    if (end - begin > 2 && begin[0] == '0' && (begin[1] == 'x' || begin[1] == 'X')) {
        begin += 2;
        base = 16;
    }
    long long parsed = 0;
    auto [stop, ec] = std::from_chars(begin, end, parsed, base);
    if (ec != std::errc() || stop != end || begin == end || parsed > 0x7FFFFFFF) {
        return false;
    }
    value = static_cast<int>(negative ? -parsed : parsed);
    return true;
}

class Reader {
public:
    explicit Reader(const std::string& file) : file_(file) {}
    const std::string& Error() const { return error_; }

    // Always returns false, so that a caller can report and leave in one statement. The message
    // names the line in line_ at that moment.
    bool Fail(const std::string& why) {
        error_ = file_ + ":" + std::to_string(line_) + ": " + why;
        return false;
    }

    bool Parse(std::string_view text, DialogTemplate& result) {
        result = DialogTemplate();
        result.file = file_;
        bool haveHeader = false;
        while (!text.empty()) {
            // Blank and comment lines count as well, which keeps the numbers in messages equal to
            // those an editor shows.
            ++line_;
            std::size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            // A last line without a newline is still read: substr(0, npos) takes the rest, and the
            // empty view then ends the loop.
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            std::vector<std::string> words;
            std::vector<bool> quoted;
            if (!SplitTemplateLine(line, words, quoted)) {
                return Fail("a quote is not closed");
            }
            if (words.empty()) {
                continue;
            }
            // Keywords count only unquoted; a quoted "dialog" after the header goes to Item and
            // fails there as an unknown class.
            if (words[0] == "dialog" && !quoted[0]) {
                if (haveHeader) {
                    return Fail("a second dialog statement");
                }
                haveHeader = true;
                if (!Header(words, quoted, result)) {
                    return false;
                }
            } else if (!haveHeader) {
                return Fail("the file must begin with a dialog statement");
            } else if (words[0] == "font" && !quoted[0]) {
                // The statement is optional and may stand anywhere after the header. Without it
                // the defaults of DialogTemplate hold, and a later one replaces an earlier one.
                if (words.size() != 3 || !quoted[1] || !ReadNumber(words[2], result.fontSize) ||
                    result.fontSize <= 0) {
                    return Fail("expected: font \"face\" points");
                }
                result.fontFace = words[1];
            } else if (!Item(words, quoted, result)) {
                return false;
            }
        }
        if (!haveHeader) {
            // Empty text never enters the loop, so the count is raised to 1 to give the message a
            // real line.
            line_ = std::max(line_, 1);
            return Fail("no dialog statement");
        }
        // Left to the end because an up-down control may name a buddy that stands below it.
        return CheckBuddies(result);
    }

private:
    // id "text" x y cx cy from words[1..6].
    bool Frame(const std::vector<std::string>& words, const std::vector<bool>& quoted, int& id,
               std::string& text, int (&box)[4]) {
        // Seven words are the least a statement can have, and the text must be quoted even when
        // empty. This test also makes the fixed indexes below valid.
        if (words.size() < 7 || quoted[1] || !quoted[2]) {
            return Fail("expected: " + words[0] + " id \"text\" x y width height [flags]");
        }
        if (!ReadNumber(words[1], id)) {
            return Fail("bad id '" + words[1] + "'");
        }
        text = words[2];
        // Box entry i comes from word 3 + i. The upper bound also keeps the products in
        // MapDialogRect well inside an int: 32767 * 13 is 425971.
        for (int i = 0; i < 4; ++i) {
            const std::string& word = words[static_cast<std::size_t>(3 + i)];
            if (quoted[static_cast<std::size_t>(3 + i)] || !ReadNumber(word, box[i]) ||
                box[i] < 0 || box[i] > 32767) {
                return Fail("bad position or size '" + word + "'");
            }
        }
        return true;
    }

    bool Header(const std::vector<std::string>& words, const std::vector<bool>& quoted,
                DialogTemplate& result) {
        int box[4];
        if (!Frame(words, quoted, result.id, result.caption, box)) {
            return false;
        }
        // Frame accepts negative ids because controls may use -1; a dialog may not.
        if (result.id <= 0) {
            return Fail("a dialog id must be positive");
        }
        result.x = box[0], result.y = box[1], result.cx = box[2], result.cy = box[3];
        result.style = DS_SETFONT;
        for (std::size_t i = 7; i < words.size(); ++i) {
            auto flag = kDialogFlags.find(words[i]);
            if (quoted[i] || flag == kDialogFlags.end()) {
                return Fail("unknown dialog flag '" + words[i] + "'");
            }
            result.style |= flag->second;
            // The help button needs an extended style as well as the dialog style, so one word
            // sets both.
            if (flag->second == DS_CONTEXTHELP) {
                result.exStyle |= WS_EX_CONTEXTHELP;
            }
        }
        return true;
    }

    // Adds the control only after every word has been accepted, and in file order, which is the
    // tab order. For example, edit 254 "" 50 7 128 12 tabstop password gives the box 50, 7, 128,
    // 12 and adds WS_TABSTOP and ES_PASSWORD to the child and visible styles.
    bool Item(const std::vector<std::string>& words, const std::vector<bool>& quoted,
              DialogTemplate& result) {
        auto kind = kKinds.find(words[0]);
        if (quoted[0] || kind == kKinds.end()) {
            return Fail("unknown control class '" + words[0] + "'");
        }
        DialogItemTemplate item;
        item.kind = kind->first;
        item.className = kind->second.className;
        item.style = WS_CHILD | WS_VISIBLE | kind->second.style;
        item.line = line_;
        int box[4];
        if (!Frame(words, quoted, item.id, item.text, box)) {
            return false;
        }
        item.x = box[0], item.y = box[1], item.cx = box[2], item.cy = box[3];
        for (std::size_t i = 7; i < words.size(); ++i) {
            if (quoted[i]) {
                return Fail("a quoted text where a flag belongs");
            }
            if (!Flag(words[i], item)) {
                return false;
            }
        }
        // -1 marks controls that need no lookup, such as labels, so it may repeat; another id may
        // not, since lookups by id need a single answer.
        if (item.id != -1 && !ids_.insert(item.id).second) {
            return Fail("duplicate control id " + std::to_string(item.id));
        }
        result.items.push_back(std::move(item));
        return true;
    }

    // A word with = is a setting, and buddy and bitmap are accepted only for the kind that uses
    // them. An anchor is a sum of the four side bits, so 5 means left and top, and 15 all sides.
    bool Flag(const std::string& word, DialogItemTemplate& item) {
        std::size_t equals = word.find('=');
        if (equals != std::string::npos) {
            std::string key = word.substr(0, equals);
            int value = 0;
            if (!ReadNumber(word.substr(equals + 1), value)) {
                return Fail("bad number in '" + word + "'");
            }
            if (key == "anchor" && value >= 0 && value <= 15) {
                item.anchor = value;
            } else if (key == "buddy" && item.kind == "updown") {
                item.buddy = value;
            } else if (key == "bitmap" && item.kind == "picture" && value > 0) {
                item.bitmap = value;
            } else {
                return Fail("bad flag '" + word + "'");
            }
            return true;
        }
        auto flag = kControlFlags.find(word);
        if (flag == kControlFlags.end()) {
            return Fail("unknown control flag '" + word + "'");
        }
        if (word == "hidden") {
            // Item sets WS_VISIBLE before reading flags and no other flag sets it, so hidden works
            // in any position.
            item.style &= ~WS_VISIBLE;
        } else if (word == "sort") {
            // The list styles differ in their bits between classes, so the kind decides; anything
            // but a combobox gets the list box's bit.
            item.style |= item.kind == "combobox" ? CBS_SORT : LBS_SORT;
        } else if (word == "showselalways") {
            item.style |= item.kind == "treeview" ? TVS_SHOWSELALWAYS : LVS_SHOWSELALWAYS;
        } else {
            item.style |= flag->second;
        }
        return true;
    }

    bool CheckBuddies(const DialogTemplate& result) {
        for (const auto& item : result.items) {
            if (item.kind == "updown" && item.buddy != 0 && result.Find(item.buddy) == nullptr) {
                // Reading is finished by now, so the count is moved back to make the message point
                // at the up-down control.
                line_ = item.line;
                return Fail("buddy " + std::to_string(item.buddy) + " is not a control here");
            }
        }
        return true;
    }

    const std::string& file_;
    std::string error_;
    int line_ = 0;
    std::set<int> ids_;
};

}  // namespace

// Returns the first match, so -1 finds just the first unnamed control. The pointer leads into
// items and is good only until that vector changes.
const DialogItemTemplate* DialogTemplate::Find(int wanted) const {
    for (const auto& item : items) {
        if (item.id == wanted) {
            return &item;
        }
    }
    return nullptr;
}

StatusOr<DialogTemplate> ParseDialogTemplate(std::string_view text, const std::string& file) {
    DialogTemplate parsed;
    Reader reader(file);
    if (!reader.Parse(text, parsed)) {
        return Status::Error(reader.Error());
    }
    return parsed;
}

// The two vectors run in parallel. The quoted marks let a caller tell an empty text from a missing
// one and a caption from a keyword: edit 254 "" gives three words, the last empty and marked as
// quoted.
bool SplitTemplateLine(std::string_view line, std::vector<std::string>& words,
                       std::vector<bool>& quoted) {
    words.clear();
    quoted.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            std::string word;
            for (++i;; ++i) {
                if (i >= line.size()) {
                    return false;
                }
                if (line[i] == '"') {
                    ++i;
                    break;
                }
                // Any escaped character other than n and t stands for itself, which is how a quote
                // or backslash gets into a text.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    char next = line[++i];
                    word += next == 'n' ? '\n' : next == 't' ? '\t' : next;
                } else {
                    word += line[i];
                }
            }
            words.push_back(std::move(word));
            quoted.push_back(true);
        } else {
            // A quote or # ends a bare word even without a blank, so ab"cd" gives two words and
            // ab#cd just the first.
            std::size_t end = line.find_first_of(" \t\r#\"", i);
            end = end == std::string_view::npos ? line.size() : end;
            words.emplace_back(line.substr(i, end - i));
            quoted.push_back(false);
            i = end;
        }
    }
    return true;
}

}  // namespace qm::platform
