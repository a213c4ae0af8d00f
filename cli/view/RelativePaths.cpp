/*
 * A stream buffer that stands in front of another stream and rewrites the absolute paths in a
 * listing. Characters arrive in pieces of any size; xsputn joins them into whole lines, WriteLine
 * decides by a line's first characters whether and where it holds a path, and RelativeAt replaces
 * that path. The current folder is split into names once, in a plain and a JSON spelling, so that
 * lines can be compared as text without being decoded.
 */
#include "cli/view/RelativePaths.h"

#include "platform/text/Encoding.h"

namespace qm::cli {

namespace {

// A JSON line is known by this exact start, so the key order and spacing the engine prints matter
// here.
constexpr std::string_view kJsonStart = "{\"project\":";
// Cannot occur inside a JSON string, where every quote is escaped.
constexpr std::string_view kJsonPath = ",\"path\":\"";

// The folder's names, as UTF-8, JSON-escaped when `json`.
std::vector<std::string> PartsOf(const std::string& folder, bool json) {
    std::string utf8;
    platform::AppendNarrowAsUtf8(utf8, folder);
    std::vector<std::string> parts;
    std::size_t start = 0;
    // "/home/src/" gives "home" and "src": empty names, from a leading, doubled or closing slash,
    // are dropped, and "/" gives no names at all.
    while (start < utf8.size()) {
        std::size_t slash = utf8.find('/', start);
        if (slash == std::string::npos) {
            slash = utf8.size();
        }
        if (slash > start) {
            std::string part;
            for (char c : std::string_view(utf8).substr(start, slash - start)) {
                // Unsigned, because the bytes of non-ASCII UTF-8 would be negative in a signed
                // char and pass for control characters below.
                const auto byte = static_cast<unsigned char>(c);
                if (json && (c == '"' || c == '\\')) {
                    part += '\\';
                    part += c;
                } else if (json && (byte < 0x20 || byte == 0x7F)) {
                    static const char kHex[] = "0123456789abcdef";
                    part += "\\u00";
                    part += kHex[byte >> 4];
                    part += kHex[byte & 0xF];
                } else {
                    part += c;
                }
            }
            parts.push_back(std::move(part));
        }
        start = slash + 1;
    }
    return parts;
}

}  // namespace

std::string RelativeAt(std::string_view line, std::size_t at,
                       const std::vector<std::string>& folderParts) {
    // Shared names are whole names followed by a slash: the path goes on
    // below them, so they are folders.
    std::size_t shared = 0;
    // `line` must have a slash at `at`. With the folder names home, src, b, the line
    // "/home/src/a/x.c" shares two names, which moves `slash` to 5 and then 9; one "../" for b and
    // the rest give "../a/x.c".
    std::size_t slash = at;  // the slash before the next name
    while (shared < folderParts.size()) {
        const std::string& part = folderParts[shared];
        const std::size_t end = slash + 1 + part.size();
        // The length is tested first, which keeps line[end] in range; the slash test keeps "src"
        // from matching "src2".
        if (line.size() <= end || line.compare(slash + 1, part.size(), part) != 0 ||
            line[end] != '/') {
            break;
        }
        slash = end;
        ++shared;
    }
    std::string result(line.substr(0, at));
    for (std::size_t up = shared; up < folderParts.size(); ++up) {
        result += "../";
    }
    result += line.substr(slash + 1);
    return result;
}

RelativePathsBuffer::RelativePathsBuffer(std::ostream& out, const std::string& folder)
    : out_(out), plain_(PartsOf(folder, false)), json_(PartsOf(folder, true)) {}

RelativePathsBuffer::~RelativePathsBuffer() {
    sync();
}

void RelativePathsBuffer::WriteLine(std::string_view line) {
    if (line.starts_with('/')) {
        out_ << RelativeAt(line, 0, plain_);
        return;
    }
    if (line.starts_with(kJsonStart)) {
        const std::size_t key = line.find(kJsonPath);
        if (key != std::string_view::npos && line.size() > key + kJsonPath.size() &&
            line[key + kJsonPath.size()] == '/') {
            out_ << RelativeAt(line, key + kJsonPath.size(), json_);
            return;
        }
    }
    out_ << line;
}

RelativePathsBuffer::int_type RelativePathsBuffer::overflow(int_type c) {
    // An end-of-file argument carries no character, and the reply must be something other than eof
    // to count as success.
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return traits_type::not_eof(c);
    }
    const char ch = traits_type::to_char_type(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}

std::streamsize RelativePathsBuffer::xsputn(const char* text, std::streamsize size) {
    std::string_view rest(text, static_cast<std::size_t>(size));
    for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
        // A line that arrives whole is written straight from the caller's text; only one begun by
        // an earlier call is joined in pending_ first.
        if (pending_.empty()) {
            WriteLine(rest.substr(0, end + 1));
        } else {
            pending_.append(rest.substr(0, end + 1));
            WriteLine(pending_);
            pending_.clear();
        }
        rest.remove_prefix(end + 1);
    }
    pending_.append(rest);
    return out_ ? size : 0;
}

// A flush also writes a line that has not ended, and what follows is then judged as a new line, so
// flushes belong at line ends.
int RelativePathsBuffer::sync() {
    if (!pending_.empty()) {
        WriteLine(pending_);
        pending_.clear();
    }
    out_.flush();
    return out_ ? 0 : -1;
}

}  // namespace qm::cli
