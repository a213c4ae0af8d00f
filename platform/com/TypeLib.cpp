/*
 * Parses the text form of a type library into a TypeLib, loads that text from a module's section
 * or a plain file, and writes or deletes the matching registry keys. LoadTypeLib fetches the text
 * and passes it to ParseTypeLib, which walks it once, line by line, and attaches methods to the
 * interface read last. RegisterTypeLib and UnRegisterTypeLib share VersionKey and Registered, so a
 * change to either helper alters what is written and what is removed together. Parse errors carry
 * a reason, but LoadTypeLib reduces them to one HRESULT.
 */
#include "platform/com/TypeLib.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/dynlib/ModuleSection.h"
#include "platform/fs/Path.h"
#include "platform/registry/RegistryText.h"
#include "platform/text/Encoding.h"

namespace qm::platform {

namespace {

// The interface marshaller automation interfaces are registered with.
constexpr char kAutomationProxy[] = "{00020424-0000-0000-C000-000000000046}";

// Splits a line into words; a double-quoted word may hold blanks.
bool SplitWords(std::string_view line, std::vector<std::string>& words) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        // The carriage return counts as a blank so that text with CRLF line ends splits the same
        // way; ParseTypeLib cuts lines at the newline alone.
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
        } else if (line[i] == '"') {
            auto end = line.find('"', i + 1);
            if (end == std::string_view::npos) {
                return false;
            }
            // The quotes are dropped and an empty pair still yields a word, so "" can stand for an
            // empty help text without changing the word count.
            words.emplace_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            // A quote inside an unquoted word is an ordinary character: ab"c d gives ab"c and d.
            auto end = line.find_first_of(" \t\r", i);
            end = end == std::string_view::npos ? line.size() : end;
            words.emplace_back(line.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

// Succeeds only when the number takes up the whole text and fits T. Empty text, 1x and, for a
// 16-bit version part, 70000 are refused; a minus sign passes for a signed T such as DISPID.
template <typename T>
bool ReadNumber(std::string_view text, T& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Lower-case hex without prefix or padding: 1033 gives 409.
std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(value));
    return text;
}

std::string VersionKey(const TypeLib& library) {
    return "TypeLib\\" + GuidToString(library.libid) + "\\" + std::to_string(library.major) + "." +
           std::to_string(library.minor);
}

bool Registered(const TypeLibInterface& item) {
    return item.dual || item.automation;
}

}  // namespace

// Searches this interface's own methods, not those of its base. ParseTypeLib refuses names that
// differ only in ASCII case within one interface, so a parsed library has at most one match. The
// pointer leads into the methods vector and dangles once that is changed or destroyed.
const TypeLibMethod* TypeLibInterface::FindMethod(std::u16string_view wanted) const {
    std::string narrow = Utf16ToUtf8(wanted);
    for (const auto& method : methods) {
        if (AsciiEqualsIgnoreCase(method.name, narrow)) {
            return &method;
        }
    }
    return nullptr;
}

// Case matters here, unlike in FindMethod. The parser accepts repeated interface names, and the
// first in file order wins.
const TypeLibInterface* TypeLib::FindInterface(std::string_view wanted) const {
    for (const auto& item : interfaces) {
        if (item.name == wanted) {
            return &item;
        }
    }
    return nullptr;
}

const TypeLibClass* TypeLib::FindClass(std::string_view wanted) const {
    for (const auto& item : classes) {
        if (item.name == wanted) {
            return &item;
        }
    }
    return nullptr;
}

StatusOr<TypeLib> ParseTypeLib(std::string_view text) {
    TypeLib library;
    bool haveLibrary = false;
    std::vector<std::string> words;
    int lineNumber = 0;
    auto fail = [&](const std::string& reason) {
        return Status::Error("line " + std::to_string(lineNumber) + ": " + reason);
    };
    std::size_t start = 0;
    // With "a\nb" (size 3) start goes 0, 2, 4 and the loop ends. Text that ends in a newline gives
    // one more, empty line, which is skipped.
    while (start <= text.size()) {
        auto end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end;
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!SplitWords(line, words)) {
            return fail("unterminated quote");
        }
        if (words.empty() || words[0].starts_with('#')) {
            continue;
        }
        const std::string& kind = words[0];
        if (kind == "library") {
            if (haveLibrary || words.size() != 6) {
                return fail("library NAME {LIBID} MAJOR.MINOR LCID \"help\" once");
            }
            auto libid = ParseGuid(words[2]);
            auto dot = words[3].find('.');
            // The test for a missing dot must come before the substr calls, which it
            // short-circuits. 1.2.3 fails because its minor part reads 2.3. The locale is decimal
            // here, though RegisterTypeLib writes it in hex.
            if (!libid || dot == std::string::npos ||
                !ReadNumber(std::string_view(words[3]).substr(0, dot), library.major) ||
                !ReadNumber(std::string_view(words[3]).substr(dot + 1), library.minor) ||
                !ReadNumber(std::string_view(words[4]), library.lcid)) {
                return fail("bad library identifier, version or locale");
            }
            library.name = words[1];
            library.libid = *libid;
            library.help = words[5];
            haveLibrary = true;
        } else if (!haveLibrary) {
            return fail("the library line comes first");
        } else if (kind == "importlib" && words.size() == 2) {
            library.imports.push_back(words[1]);
        } else if (kind == "interface" && words.size() >= 4) {
            auto iid = ParseGuid(words[2]);
            if (!iid) {
                return fail("bad interface identifier");
            }
            TypeLibInterface item{words[1], *iid, words[3], false, false, {}};
            for (std::size_t i = 4; i < words.size(); ++i) {
                if (words[i] == "dual") {
                    item.dual = true;
                } else if (words[i] == "oleautomation") {
                    item.automation = true;
                } else {
                    return fail("unknown interface attribute " + words[i]);
                }
            }
            library.interfaces.push_back(std::move(item));
        } else if (kind == "method" && words.size() == 4) {
            TypeLibMethod method;
            // A method belongs to the latest interface line, even when other items stand between
            // them.
            if (library.interfaces.empty() || !ReadNumber(std::string_view(words[1]), method.id)) {
                return fail("a method needs an interface and a DISPID");
            }
            method.name = words[2];
            method.help = words[3];
            auto& methods = library.interfaces.back().methods;
            // Names and DISPIDs must be unique within the interface, since late-bound calls go
            // from name to DISPID to method. The base interface is not compared.
            for (const auto& other : methods) {
                if (other.id == method.id || AsciiEqualsIgnoreCase(other.name, method.name)) {
                    return fail("method " + method.name + " repeats a name or DISPID");
                }
            }
            methods.push_back(std::move(method));
        } else if (kind == "coclass" && words.size() >= 4) {
            auto clsid = ParseGuid(words[2]);
            if (!clsid) {
                return fail("bad class identifier");
            }
            TypeLibClass item{words[1], *clsid, false, {}};
            for (std::size_t i = 3; i < words.size(); ++i) {
                // The word hidden is taken as the attribute at any position after the CLSID, so an
                // interface of that name cannot be listed. Interface names are stored unresolved;
                // none is checked against the interface lines.
                if (words[i] == "hidden") {
                    item.hidden = true;
                } else {
                    item.interfaces.push_back(words[i]);
                }
            }
            // Needed besides the word count: coclass NAME {CLSID} hidden has four words but names
            // no interface.
            if (item.interfaces.empty()) {
                return fail("a coclass names its interfaces");
            }
            library.classes.push_back(std::move(item));
        } else {
            // A known keyword with the wrong number of words ends up here too, such as importlib
            // without a file.
            return fail("unknown or malformed line");
        }
    }
    lineNumber = 0;
    if (!haveLibrary) {
        return fail("no library line");
    }
    return library;
}

HRESULT LoadTypeLib(const std::string& path, TypeLib* library) {
    if (library == nullptr) {
        return E_POINTER;
    }
    StatusOr<std::string> text = ReadModuleSection(path, kTypeLibSection);
    // The file is read as plain text only when the section cannot be read. A section that is read
    // but does not parse fails the load without a second try.
    if (!text) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            return TYPE_E_CANTLOADLIBRARY;
        }
        std::ostringstream content;
        content << in.rdbuf();
        text = content.str();
    }
    auto parsed = ParseTypeLib(*text);
    if (!parsed) {
        // The caller's library is left untouched on failure; it is assigned only after a full
        // parse.
        return TYPE_E_CANTLOADLIBRARY;
    }
    *library = std::move(*parsed);
    return S_OK;
}

HRESULT RegisterTypeLib(const TypeLib& library, const std::string& path,
                        const std::string& helpDir) {
    const std::string key = VersionKey(library);
    const std::string libid = GuidToString(library.libid);
    const std::string version = std::to_string(library.major) + "." + std::to_string(library.minor);
    struct Entry {
        std::string path;
        const char* name;
        std::string text;
    };
    std::vector<Entry> entries = {
        {key, nullptr, library.help},
        {key + "\\" + Hex(library.lcid) + "\\win32", nullptr, path},
        {key + "\\FLAGS", nullptr, "0"},
        {key + "\\HELPDIR", nullptr, helpDir},
    };
    for (const auto& item : library.interfaces) {
        if (!Registered(item)) {
            continue;
        }
        std::string interfaceKey = "Interface\\" + GuidToString(item.iid);
        entries.push_back({interfaceKey, nullptr, item.name});
        entries.push_back({interfaceKey + "\\ProxyStubClsid32", nullptr, kAutomationProxy});
        entries.push_back({interfaceKey + "\\TypeLib", nullptr, libid});
        entries.push_back({interfaceKey + "\\TypeLib", "Version", version});
    }
    RegistryBatch batch;
    for (const auto& entry : entries) {
        LONG error = RegSetText(HKEY_CLASSES_ROOT, entry.path, entry.name, entry.text);
        // The first failed write ends the registration before Commit is reached. Its code is
        // wrapped as an HRESULT: error 5 becomes 0x80070005.
        if (error != ERROR_SUCCESS) {
            return HRESULT_FROM_WIN32(error);
        }
    }
    return HRESULT_FROM_WIN32(batch.Commit());
}

HRESULT UnRegisterTypeLib(const TypeLib& library) {
    RegistryBatch batch;
    LONG error = ERROR_SUCCESS;
    // Keeps the first real error while the remaining deletions still run. A key that is already
    // gone does not count as a failure.
    auto note = [&error](LONG result) {
        if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND && error == ERROR_SUCCESS) {
            error = result;
        }
    };
    for (const auto& item : library.interfaces) {
        if (Registered(item)) {
            note(
                RegDeleteTree(HKEY_CLASSES_ROOT, ("Interface\\" + GuidToString(item.iid)).c_str()));
        }
    }
    note(RegDeleteTree(HKEY_CLASSES_ROOT, VersionKey(library).c_str()));
    // The library's own key goes with its last version; with other versions
    // registered it stays (the call then fails, as it should).
    static_cast<void>(
        RegDeleteKey(HKEY_CLASSES_ROOT, ("TypeLib\\" + GuidToString(library.libid)).c_str()));
    // Commit runs even after a failed deletion, so what could be removed is still committed; the
    // earlier deletion error takes precedence in the result.
    LONG written = batch.Commit();
    return HRESULT_FROM_WIN32(error != ERROR_SUCCESS ? error : written);
}

}  // namespace qm::platform
