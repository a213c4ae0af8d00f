/*
 * Turns JSON lines of a listing into a SARIF document, piece by piece. The constructor settles the
 * rules and the root folder, which Head writes out and Result then looks up, so a result's rule
 * index is the rule's place in the array of Head. The caller joins the pieces: Head, the results
 * with kBetween between them, then Tail. Strings that pass through unchanged stay in their escaped
 * form; the ones that must be compared or made into a URI are decoded first.
 */
#include "engine/SarifPrinter.h"

#include <algorithm>

#include "platform/text/Encoding.h"
#include "platform/text/Quote.h"

namespace qm::engine {

namespace {

void AppendJsonString(std::string& out, std::string_view utf8) {
    platform::AppendJsonQuoted(out, utf8);
}

// A JSON line's fields in the order the listing writes them; the strings
// are kept as they stand (escaped), decoded where a value is needed.
struct JsonLine {
    // The fields are views into the parsed line, so they hold only as long as its memory does.
    std::string_view project;
    std::string_view path;
    std::string_view line;
    std::string_view keyword;
    std::string_view text;
};

// The escaped text of the string value of `"key":` at `at`, moving `at` past
// it; none when the line does not go on so.
std::optional<std::string_view> StringField(std::string_view line, std::size_t& at,
                                            std::string_view key) {
    const std::string prefix = "\"" + std::string(key) + "\":\"";
    // `at` never exceeds the line's size here, which compare needs in order not to throw; it may
    // equal it, and then the prefix just does not match.
    if (line.compare(at, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    const std::size_t start = at + prefix.size();
    for (std::size_t i = start; i < line.size(); ++i) {
        // Skips the character after a backslash, so an escaped quote does not end the value and an
        // escaped backslash does not hide the quote that does.
        if (line[i] == '\\') {
            ++i;
        } else if (line[i] == '"') {
            at = i + 1;
            return line.substr(start, i - start);
        }
    }
    return std::nullopt;
}

// Takes the fields strictly in the order project, path, line, keyword, text, with no white space
// between them; another order or a missing field gives none.
std::optional<JsonLine> ParseJsonLine(std::string_view line) {
    JsonLine fields;
    if (!line.starts_with('{')) {
        return std::nullopt;
    }
    std::size_t at = 1;
    auto next = [&](std::string_view key, std::string_view& into) {
        std::optional<std::string_view> value = StringField(line, at, key);
        // At least one character must follow the value, which keeps `at` within the line after the
        // step over it.
        if (!value || at >= line.size()) {
            return false;
        }
        into = *value;
        ++at;  // the comma, or the closing brace
        return true;
    };
    if (!next("project", fields.project) || !next("path", fields.path)) {
        return std::nullopt;
    }
    constexpr std::string_view kLine = "\"line\":";
    if (line.compare(at, kLine.size(), kLine) != 0) {
        return std::nullopt;
    }
    at += kLine.size();
    const std::size_t digits = at;
    // The number is kept as its digits, since Result only copies it; a sign, or no digit at all,
    // makes the line invalid.
    while (at < line.size() && line[at] >= '0' && line[at] <= '9') {
        ++at;
    }
    fields.line = line.substr(digits, at - digits);
    if (fields.line.empty() || at >= line.size() || line[at] != ',') {
        return std::nullopt;
    }
    ++at;
    if (!next("keyword", fields.keyword) || !next("text", fields.text)) {
        return std::nullopt;
    }
    return fields;
}

// The escaped JSON text decoded (the listing escapes quotes, backslashes
// and control characters, as \u00XX).
std::string Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        if (c == 'u' && i + 4 < text.size()) {
            const std::string hex(text.substr(i + 1, 4));
            out += static_cast<char>(std::stoi(hex, nullptr, 16));
            i += 4;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string UriPathOf(std::string_view path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri;
    for (char c : path) {
        // Unsigned, because the byte is split into two table indices below and a negative char
        // would index before the table. A space, 0x20, gives %20, and a UTF-8 character gives one
        // %XX for each of its bytes.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~' || c == '/';
        if (unreserved) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xF];
        }
    }
    return uri;
}

SarifPrinter::SarifPrinter(std::string toolVersion, std::string informationUri,
                           const std::vector<std::string>& keywords, std::string root)
    : version_(std::move(toolVersion)),
      informationUri_(std::move(informationUri)),
      root_(std::move(root)) {
    // Stops at one character so that the root "/" stays; Head and Result treat it apart when they
    // add a slash.
    while (root_.size() > 1 && root_.back() == '/') {
        root_.pop_back();
    }
    for (const std::string& keyword : keywords) {
        std::string utf8;
        platform::AppendNarrowAsUtf8(utf8, keyword);
        // The keyword without its white space names the rule; two that
        // differ only in it are told apart by their place.
        const std::size_t first = utf8.find_first_not_of(" \t");
        const std::size_t last = utf8.find_last_not_of(" \t");
        std::string id = first == std::string::npos ? std::string("keyword")
                                                    : utf8.substr(first, last - first + 1);
        // Compares the whole keyword, white space included. A repeated one gets no second rule, as
        // Result would only ever find the first.
        if (std::any_of(rules_.begin(), rules_.end(),
                        [&](const Rule& rule) { return rule.keyword == utf8; })) {
            continue;
        }
        if (std::any_of(rules_.begin(), rules_.end(),
                        [&](const Rule& rule) { return rule.id == id; })) {
            id += " (" + std::to_string(rules_.size() + 1) + ")";
        }
        rules_.push_back({std::move(id), std::move(utf8)});
    }
}

// Ends inside the open results array, so the output is valid JSON only once Tail has followed.
std::string SarifPrinter::Head() const {
    std::string out =
        "{\n"
        "  \"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\",\n"
        "  \"version\": \"2.1.0\",\n"
        "  \"runs\": [\n"
        "    {\n"
        "      \"tool\": {\n"
        "        \"driver\": {\n"
        "          \"name\": \"Quillmark\",\n"
        "          \"version\": ";
    AppendJsonString(out, version_);
    out += ",\n          \"informationUri\": ";
    AppendJsonString(out, informationUri_);
    out += ",\n          \"rules\": [";
    for (std::size_t i = 0; i < rules_.size(); ++i) {
        out += i == 0 ? "\n" : ",\n";
        out += "            {\"id\": ";
        AppendJsonString(out, rules_[i].id);
        out += ", \"shortDescription\": {\"text\": ";
        AppendJsonString(out, "Lines marked with the keyword \"" + rules_[i].keyword + "\"");
        out += "}, \"properties\": {\"keyword\": ";
        AppendJsonString(out, rules_[i].keyword);
        out += "}}";
    }
    out += rules_.empty() ? "]\n" : "\n          ]\n";
    out +=
        "        }\n"
        "      },\n"
        "      \"originalUriBaseIds\": {\"%SRCROOT%\": {\"uri\": ";
    AppendJsonString(out, "file://" + UriPathOf(root_ == "/" ? root_ : root_ + "/"));
    out +=
        "}},\n"
        "      \"results\": [\n";
    return out;
}

std::optional<std::string> SarifPrinter::Result(std::string_view jsonLine) const {
    std::optional<JsonLine> fields = ParseJsonLine(jsonLine);
    if (!fields) {
        return std::nullopt;
    }
    // Rules hold the plain keyword, so the escaped field has to be decoded before the two can be
    // equal.
    const std::string keyword = Unescape(fields->keyword);
    auto rule = std::find_if(rules_.begin(), rules_.end(),
                             [&](const Rule& each) { return each.keyword == keyword; });
    const std::string path = Unescape(fields->path);
    // Ends in a slash so that only whole folder names match: with the root "/home/w", the file
    // "/home/w2/a.c" is not below it.
    const std::string below = root_ == "/" ? root_ : root_ + "/";
    std::string out = "        {";
    // A keyword without a rule still gives a result, only without ruleId and ruleIndex.
    if (rule != rules_.end()) {
        out += "\"ruleId\": ";
        AppendJsonString(out, rule->id);
        out += ", \"ruleIndex\": " + std::to_string(rule - rules_.begin()) + ", ";
    }
    out += "\"level\": \"note\", \"message\": {\"text\": \"";
    out += fields->keyword;  // both escaped already, so escaped together
    out += fields->text;
    out += "\"}, \"locations\": [{\"physicalLocation\": {\"artifactLocation\": {\"uri\": ";
    // A file below the root is written relative to %SRCROOT%, "/home/w/src/a.c" as "src/a.c";
    // another one gets a full file URI and no base.
    if (path.starts_with(below)) {
        AppendJsonString(out, UriPathOf(path.substr(below.size())));
        out += ", \"uriBaseId\": \"%SRCROOT%\"";
    } else {
        AppendJsonString(out, "file://" + UriPathOf(path));
    }
    out += "}, \"region\": {\"startLine\": ";
    out += fields->line;
    out += "}}}], \"properties\": {\"project\": \"";
    // Still escaped from the JSON line, so it goes between the quotes as it is; AppendJsonString
    // would escape it twice.
    out += fields->project;
    out += "\"}}";
    return out;
}

// Starts with a line feed because neither Head with no results nor a result ends in a position of
// its own line for the closing bracket.
std::string SarifPrinter::Tail() const {
    return "\n"
           "      ]\n"
           "    }\n"
           "  ]\n"
           "}\n";
}

}  // namespace qm::engine
