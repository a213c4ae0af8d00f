#include "cli/view/UnreadableSources.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/CKeywordDatabase.h"
#include "engine/CProjectReader.h"
#include "engine/CQuillException.h"
#include "engine/CSourceScanner.h"
#include "engine/ParallelFor.h"
#include "host/standin/workspace/Workspace.h"
#include "platform/fs/File.h"
#include "platform/fs/ReadableFileCheck.h"
#include "platform/text/Ascii.h"
#include "platform/thread/Cores.h"

namespace qm::cli {

namespace {

// Lower-case project path to its sources' lower-case paths and spellings,
// in the order the parse keeps them.
using SourceTree = std::map<std::string, std::map<std::string, std::string>>;

SourceReport ReportOf(const SourceTree& tree,
                      const std::function<Status(const std::string& spelling)>& openError) {
    SourceReport report;
    // A file of two projects is named once.
    const bool shared = tree.size() > 1;
    std::unordered_set<std::string_view> seen;
    for (const auto& [project, files] : tree) {
        for (const auto& [path, spelling] : files) {
            if (shared && !seen.insert(path).second) {
                continue;
            }
            if (Status opened = openError(spelling); opened.ok()) {
                ++report.scanned;
            } else {
                report.unreadable.push_back(spelling + ": " + opened.Message());
            }
        }
    }
    return report;
}

}  // namespace

SourceReport ReportOfDatabase(engine::CKeywordDatabase& database) {
    SourceTree tree;
    std::map<std::string, Status> errors;
    {
        auto state = database.Lock();
        for (const auto& [project, files] : state->tree.Entries()) {
            auto& entry = tree[project];
            for (const auto& [path, scanner] : files) {
                entry.emplace(path, scanner.Spelling());
                errors.emplace(
                    scanner.Spelling(),
                    scanner.Readable() ? Status() : platform::OpenFailure(scanner.OpenError()));
            }
        }
    }
    return ReportOf(tree, [&](const std::string& spelling) { return errors[spelling]; });
}

SourceReport ReportOfProjects(const host::standin::Workspace& workspace,
                              const std::vector<std::string>& extensions) {
    SourceTree tree;
    for (const host::standin::WorkspaceProject& project : workspace.Projects()) {
        auto& files = tree[platform::AsciiLower(project.path)];
        if (!project.sources.empty()) {
            for (const std::string& source : project.sources) {
                files.try_emplace(platform::AsciiLower(source), source);
            }
            continue;
        }
        try {
            engine::CProjectReader reader;
            reader.SetExtensions(extensions);
            reader.SetPath(project.path);
            reader.Run();
            if (reader.Count() == 0) {
                continue;
            }
            reader.Walk([&](const auto& entry) {
                files.try_emplace(entry.second, reader.SourceSpelling(entry.first));
            });
        } catch (const engine::CQuillException&) {
            // A project without readable sources lists none.
        }
    }
    // Looked up, not opened: the parse beside this opens every file already.
    // In runs of neighbours on two threads: mostly done while the module is
    // still being loaded and registered (the cores wait then), and no more
    // than two taken from the parse after that.
    std::vector<const std::string*> spellings;
    for (const auto& [project, files] : tree) {
        for (const auto& [path, spelling] : files) {
            spellings.push_back(&spelling);
        }
    }
    std::vector<Status> errors(spellings.size());
    constexpr std::size_t kRun = 256;
    const std::size_t runs = (spellings.size() + kRun - 1) / kRun;
    engine::ParallelFor(runs, std::min<std::size_t>(platform::UsableCores(), 2), {},
                        [&](std::size_t run) {
                            platform::ReadableFileCheck check;
                            const std::size_t end = std::min(spellings.size(), (run + 1) * kRun);
                            for (std::size_t i = run * kRun; i < end; ++i) {
                                errors[i] = check.Check(*spellings[i]);
                            }
                        });
    std::unordered_map<std::string_view, Status> errorOf;
    for (std::size_t i = 0; i < spellings.size(); ++i) {
        errorOf.emplace(*spellings[i], errors[i]);
    }
    return ReportOf(tree, [&](const std::string& spelling) { return errorOf[spelling]; });
}

void ReportUnreadable(const SourceReport& report, std::ostream& warn) {
    if (report.unreadable.empty()) {
        return;
    }
    for (const std::string& file : report.unreadable) {
        warn << "quillmark view: warning: cannot read " << file << "\n";
    }
    warn << "quillmark view: " << report.scanned << " files scanned, " << report.unreadable.size()
         << " listed but not readable\n";
}

}  // namespace qm::cli
