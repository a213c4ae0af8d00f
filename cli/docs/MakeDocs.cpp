// quillmark-docs QUILLMARK OUTDIR: writes the man page quillmark.1 and the
// completions quillmark.bash and _quillmark (zsh) from the verb table, the
// verbs' --help as the program QUILLMARK prints it, the --format and --sort
// words and the settings keys. The build runs it, so they never lag.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/docs/VerbDocs.h"
#include "cli/verbs/VerbTable.h"
#include "cli/view/ViewOptions.h"
#include "engine/FindingColumn.h"
#include "options/settings/SettingKeys.h"
#include "qm/Version.h"

namespace {

struct PipeClose {
    void operator()(FILE* pipe) const { pclose(pipe); }
};

// What the program prints for `words` on standard output.
std::string Output(const std::string& program, const std::string& words) {
    std::unique_ptr<FILE, PipeClose> pipe(
        popen(("'" + program + "' " + words + " 2>/dev/null").c_str(), "r"));
    std::string text;
    if (!pipe) {
        return text;
    }
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) {
        text.append(buffer, n);
    }
    return text;
}

bool Write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        std::cerr << "quillmark-docs: cannot write " << path << "\n";
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: quillmark-docs QUILLMARK OUTDIR\n";
        return 2;
    }
    const std::string program = argv[1];
    const std::string dir = argv[2];
    std::vector<qm::cli::VerbDoc> verbs;
    for (const qm::cli::Verb& verb : qm::cli::Verbs()) {
        qm::cli::VerbDoc doc;
        doc.name = verb.name;
        doc.synopsis = verb.synopsis;
        doc.help = verb.name == "help"      ? std::string("Shows the verbs of quillmark.\n")
                   : verb.name == "version" ? std::string("Shows the version of quillmark.\n")
                                            : Output(program, std::string(verb.name) + " --help");
        if (doc.help.empty()) {
            // A verb this build cannot run (gui without the desktop front
            // end): its line of the verb table.
            doc.help = "usage: quillmark " + doc.name + " " + doc.synopsis + "\n\n" +
                       std::string(verb.summary) + "\n";
        }
        doc.options = qm::cli::OptionsOfHelp(doc.help);
        verbs.push_back(std::move(doc));
    }
    qm::cli::CompletionWords words;
    for (const char* form : qm::cli::kListingFormNames) {
        words.forms.emplace_back(form);
    }
    for (int column = 0; column < static_cast<int>(qm::engine::FindingColumn::Unknown); ++column) {
        std::string name(
            qm::engine::FindingColumnName(static_cast<qm::engine::FindingColumn>(column)));
        for (char& c : name) {
            c = c == ' ' ? '-' : c;
        }
        words.columns.push_back(name);
    }
    for (const qm::options::SettingKey* key : qm::options::Keys::kAll) {
        words.settingKeys.emplace_back(key->Text());
    }
    const std::string usage = qm::cli::Usage();
    const bool written =
        Write(dir + "/quillmark.1", qm::cli::ManPage(qm::version::kText, usage, verbs)) &&
        Write(dir + "/quillmark.bash", qm::cli::BashCompletion(verbs, words)) &&
        Write(dir + "/_quillmark", qm::cli::ZshCompletion(verbs, words));
    return written ? 0 : 1;
}
