#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CParseTask.h"
#include "engine/CResultMap.h"

namespace qm::engine {

class SourceText;

// Reads one project file for the source files it names: project-file line
// number to the lower-case full path of the source file.
class CProjectReader : public CParseTask, public CResultMap<std::map<std::int32_t, std::string>> {
public:
    CProjectReader();

    // Binds the reader to a project file; its directory is what relative
    // source paths resolve against.
    void SetPath(std::string projectPath);

    const std::string& ProjectDirectory() const { return projectDirectory_; }
    // The full path of the entry at `line` as the project file spells it
    // (the entry itself is its lower-case form); empty for no entry.
    const std::string& SourceSpelling(std::int32_t line) const;
    const std::vector<std::string>& Extensions() const { return extensions_; }
    // The extensions accepted from now on; empty: the six default ones.
    void SetExtensions(std::vector<std::string> extensions);
    // A ";"-separated list as the extension setting stores it
    // (".cpp;.hpp;.hxx;.cxx;.c;.h;"); nothing usable in it: the six.
    static std::vector<std::string> ParseExtensions(std::string_view list);
    // Every entry from now on, whatever its extension (an IDE's project
    // tree shows resource files too).
    void AcceptEveryExtension() { everyExtension_ = true; }

    // Reads `content` as the text of the bound project file (what Run does
    // once the file is read); returns the count.
    std::int32_t ReadText(std::string content);

protected:
    void Clear() override {
        ClearResults();
        spellings_.clear();
    }
    std::int32_t Execute() override;

private:
    std::int32_t Parse(const SourceText& text);

    std::string sourceMarker_;
    std::vector<std::string> extensions_;
    bool everyExtension_ = false;
    std::string projectDirectory_;
    // The directory relative project paths are taken against. The reader
    // never changes the process's current directory: other threads of the
    // host use relative paths while a parse runs.
    std::string savedCurrentDirectory_;
    std::map<std::int32_t, std::string> spellings_;
};

}  // namespace qm::engine
