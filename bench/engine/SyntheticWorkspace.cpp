/*
 * Writes a workspace of source, project and workspace files to disk and records the paths and
 * total size for the benchmarks. The constructor picks the root folder, deals the source files out
 * to the projects in turn while collecting each project's entries, and then writes the project
 * files and the workspace file that names them. The file contents come from one random generator
 * with a fixed seed that is passed from file to file, so equal counts give equal contents with the
 * same standard library. The destructor deletes the root folder unless the caller chose where to
 * put it.
 */
#include "SyntheticWorkspace.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

#include "platform/fs/Path.h"

namespace qm::bench {

namespace {

// Draws from the caller's generator, so one more or one fewer draw here changes the rest of this
// file and the files after it.
std::string SourceFile(std::mt19937& random, bool crlf) {
    const char* eol = crlf ? "\r\n" : "\n";
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> lines(150, 900);
    std::string text;
    const int count = lines(random);
    for (int i = 0; i < count; ++i) {
        const int kind = percent(random);
        // The limits are cumulative: 55% code, 15% comments, 2% marked comments, 3% trailing
        // comments, 3% block comments, 12% braces and 10% blank lines. A draw of 71 gives a marked
        // comment. A block comment adds three lines in one step, so a file can have more lines
        // than `count`.
        if (kind < 55) {
            text += "    int value_" + std::to_string(i) + " = compute(a, b) * factor + offset;";
        } else if (kind < 70) {
            text += "    // explains the next statement in a few plain words";
        } else if (kind < 72) {
            text += "    // NOTE: remember to check the boundary case here";
        } else if (kind < 75) {
            text += "    x = y / z; // trailing remark about units";
        } else if (kind < 78) {
            text += "/* a block comment that opens here";
            text += eol;
            text += "   and goes on for another line";
            text += eol;
            text += "   before it closes */";
        } else if (kind < 90) {
            text += "}";
        } else {
            text += "";
        }
        text += eol;
    }
    // About 2 files in 100 get such a line. Its keyword stands behind 20,000 characters, so it is
    // found only by a reader that follows the line to its end.
    if (percent(random) < 2) {
        // Generated tables and embedded data make lines far over 8192 bytes.
        text += "static const char table[] = \"" + std::string(20000, 'q') + "\"; // NOTE: long";
        text += eol;
    }
    return text;
}

}  // namespace

SyntheticWorkspace::SyntheticWorkspace(std::size_t fileCount, std::size_t projectCount,
                                       const std::filesystem::path& keepAt) {
    if (keepAt.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "qmbench-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so `pattern` holds the real folder name
        // afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        root = pattern;
    } else {
        // Made absolute so the recorded paths stay valid if the working directory changes.
        root = std::filesystem::absolute(keepAt);
        std::filesystem::create_directories(root);
        keep = true;
    }
    sources = root / "src";
    std::mt19937 random(42);
    std::vector<std::string> dsp(projectCount);
    for (std::size_t i = 0; i < fileCount; ++i) {
        // projectCount must be at least 1 when there are files. With 16 projects, file 17 is
        // p1/file17.cpp with LF line ends, since odd numbers get LF and multiples of 3 become
        // headers.
        std::size_t project = i % projectCount;
        std::string relative = "p" + std::to_string(project) + "/file" + std::to_string(i) +
                               (i % 3 == 0 ? ".h" : ".cpp");
        std::filesystem::path file = sources / relative;
        std::filesystem::create_directories(file.parent_path());
        std::string text = SourceFile(random, i % 2 == 0);
        std::ofstream(file, std::ios::binary) << text;
        // Equals the size on disk, because binary mode writes the line ends unchanged.
        bytes += text.size();
        files.push_back(file.string());
        dsp[project] +=
            "# Begin Source File\r\n\r\nSOURCE=..\\src\\" + relative + "\r\n# End Source File\r\n";
    }
    std::filesystem::create_directories(root / "projects");
    for (std::size_t p = 0; p < projectCount; ++p) {
        std::filesystem::path file = root / "projects" / ("p" + std::to_string(p) + ".dsp");
        std::ofstream(file, std::ios::binary) << dsp[p];
        // Only the recorded path is lowered; the file on disk keeps its case.
        projects.push_back(platform::AsciiLower(file.string()));
    }
    std::ofstream dsw(root / "all.dsw", std::ios::binary);
    for (std::size_t p = 0; p < projectCount; ++p) {
        dsw << "Project: \"p" << p << "\"=.\\projects\\p" << p << ".dsp - Package Owner=<4>\r\n";
    }
}

SyntheticWorkspace::~SyntheticWorkspace() {
    if (keep) {
        return;
    }
    // The overload with an error code does not throw on a failed removal, which matters in a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

}  // namespace qm::bench
