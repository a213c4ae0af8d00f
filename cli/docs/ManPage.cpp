#include <sstream>

#include "cli/docs/VerbDocs.h"

namespace qm::cli {

namespace {

// A line of text as roff prints it: backslashes and minus signs escaped,
// a line that starts with a control character made plain text.
std::string RoffLine(std::string_view line) {
    std::string out;
    if (line.starts_with('.') || line.starts_with('\'')) {
        out += "\\&";
    }
    for (char c : line) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    return out;
}

// Text kept as it is laid out (the help texts are laid out for a terminal).
std::string Preformatted(std::string_view text) {
    std::string out = ".nf\n";
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        out += line.empty() ? std::string(".sp") : RoffLine(line);
        out += '\n';
    }
    return out + ".fi\n";
}

}  // namespace

std::string ManPage(std::string_view version, std::string_view usage,
                    const std::vector<VerbDoc>& verbs) {
    std::string page;
    page += ".\\\" Made by quillmark-docs from the verbs' --help; do not edit.\n";
    page += ".TH QUILLMARK 1 \"\" \"Quillmark " + std::string(version) + "\" \"User Commands\"\n";
    page += ".SH NAME\nquillmark \\- list the marked lines of a C/C++ code base\n";
    page += ".SH SYNOPSIS\n.B quillmark\n.I VERB\n[\\fIoptions\\fR]\n";
    page += ".SH DESCRIPTION\n" + Preformatted(usage);
    page += ".SH VERBS\n";
    for (std::size_t i = 0; i < verbs.size(); ++i) {
        bool told = false;
        for (std::size_t j = 0; j < i; ++j) {
            told = told || verbs[j].help == verbs[i].help;
        }
        if (told) {
            continue;
        }
        std::string names = verbs[i].name;
        for (std::size_t j = i + 1; j < verbs.size(); ++j) {
            if (verbs[j].help == verbs[i].help) {
                names += ", " + verbs[j].name;
            }
        }
        page += ".SS \"" + RoffLine(names) + "\"\n" + Preformatted(verbs[i].help);
    }
    page += ".SH ENVIRONMENT\n";
    page +=
        ".TP\n.B QUILLMARK_REGISTRY\nthe settings file (default "
        "\\fI$XDG_CONFIG_HOME/quillmark/registry.reg\\fR)\n";
    page +=
        ".TP\n.B QUILLMARK_MODULE\nthe add\\-in module (default \\fIQuillmark.so\\fR "
        "beside the program)\n";
    page +=
        ".TP\n.B QUILLMARK_LOG\nthe log file (default "
        "\\fI$XDG_STATE_HOME/quillmark/quillmark.log\\fR)\n";
    page += ".SH SEE ALSO\n.BR git (1),\n.BR rg (1)\n";
    return page;
}

}  // namespace qm::cli
