#include "cli/stl/SourceCaret.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/text/Ascii.h"

namespace qm::cli {

namespace {
bool IsIdentifierCharacter(char c) {
    return platform::IsIdentifierChar(c);
}

std::string LineOf(const std::string& file, int number) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    for (int i = 0; i < number && std::getline(in, line); ++i) {
    }
    return in ? line : std::string();
}
}  // namespace

int IdentifierColumn(const std::string& line, const std::string& name) {
    if (name.empty() || !std::all_of(name.begin(), name.end(), IsIdentifierCharacter)) {
        return 0;
    }
    for (std::size_t at = line.find(name); at != std::string::npos; at = line.find(name, at + 1)) {
        const bool startsWord = at == 0 || !IsIdentifierCharacter(line[at - 1]);
        const std::size_t end = at + name.size();
        const bool endsWord = end == line.size() || !IsIdentifierCharacter(line[end]);
        if (startsWord && endsWord) {
            // Inside the identifier, so the command's look-up takes all of it.
            return static_cast<int>(at) + 1;
        }
    }
    return 0;
}

bool SourceCaret::Place(host::standin::Application& application, const std::string& file, int line,
                        const std::string& name) {
    if (!file.empty() && line > 0) {
        if (int column = IdentifierColumn(LineOf(file, line), name); column > 0) {
            if (auto document = application.DocumentList().OpenFile(file)) {
                document->SetCaret(line, column);
                onSource_ = true;
                return true;
            }
        }
    }
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quillmark-stl-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return false;
    }
    scratchDir_ = pattern;
    const std::string path = scratchDir_ + "/expression.txt";
    std::ofstream(path, std::ios::binary) << name;
    auto document = application.DocumentList().OpenFile(path);
    if (!document) {
        return false;
    }
    document->SetCaret(1, 1);
    document->SelectLine();
    return true;
}

SourceCaret::~SourceCaret() {
    if (!scratchDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(scratchDir_, ec);
    }
}

}  // namespace qm::cli
