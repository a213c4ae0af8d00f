/*
 * Leaves an IDE document with the wanted name at the caret or selected. Place tries the source
 * line first and falls back to a scratch file when the line is unknown, does not hold the name or
 * its file cannot be opened.
 */
#include "cli/stl/SourceCaret.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "stlview/driver/IdentifierColumn.h"

namespace qm::cli {

using stlview::IdentifierColumn;

namespace {
// Counts lines from 1. A last line without a line break is still returned; a number past the end,
// or an unreadable file, gives an empty string.
std::string LineOf(const std::string& file, int number) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    for (int i = 0; i < number && std::getline(in, line); ++i) {
    }
    return in ? line : std::string();
}
}  // namespace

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
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // OpenFile reads it.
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
