/*
 * Starts the parse that the View command later waits for and prints. Project paths come from the
 * IDE and keywords and extensions from the settings; the database, the serial and the thread
 * handle go into the shared ViewState fields. The lock is taken twice, before and after RunParse,
 * so the fields can change in between.
 */
#include "addin/view/WorkspaceParse.h"

#include "addin/Commands.h"
#include "engine/CProjectReader.h"
#include "host/api/IProjects.h"
#include "platform/fs/Path.h"
#include "platform/text/Encoding.h"

namespace qm::addin {

using namespace platform;

namespace {

// An item that is no IGenericProject yields an empty string.
std::string FullName(IDispatch* item) {
    std::u16string name;
    ComPtr<IDispatch> holder(item);
    if (auto project = holder.As<host::IGenericProject>()) {
        project->FullName(&name);
    }
    return Utf16ToUtf8(name);
}

std::string LowerFullName(IDispatch* item) {
    return AsciiLower(FullName(item));
}

// As the IDE spells them: on a file system that tells case apart, Proj/
// and proj/ are two folders. The database keys them in lower case.
std::vector<std::string> ProjectPaths(host::IApplication& application) {
    std::vector<std::string> paths;
    ComPtr<IDispatch> dispatch;
    application.Projects(dispatch.Put());
    auto projects = dispatch.As<host::IProjects>();
    std::int32_t count = 0;
    if (!projects || FAILED(projects->Count(&count))) {
        return paths;
    }
    // The collection counts from 1: three projects are items 1, 2 and 3.
    for (std::int32_t i = 1; i <= count; ++i) {
        ComPtr<IDispatch> item;
        projects->Item(Variant(i), item.Put());
        paths.push_back(FullName(item.Get()));
    }
    return paths;
}

}  // namespace

void StartWorkspaceParse(Commands& commands) {
    std::vector<std::string> paths;
    if (commands.Application()) {
        paths = ProjectPaths(*commands.Application());
    }
    std::vector<std::string> keywords = commands.Settings().GetList(options::Keys::kKeywords);
    std::vector<std::string> extensions = engine::CProjectReader::ParseExtensions(
        commands.Settings().GetString(options::Keys::kExtensions));
    std::vector<std::string> lowerPaths;
    for (const std::string& path : paths) {
        lowerPaths.push_back(AsciiLower(path));
    }
    std::shared_ptr<engine::CKeywordDatabase> database;
    {
        auto fields = commands.View().Lock();
        fields->projectPaths = std::move(lowerPaths);
        // A database already present keeps the projects, keywords and extensions it was made with;
        // new settings take effect only after a Discard.
        if (!fields->database) {
            fields->database = commands.View().MakeDatabase(paths, keywords);
            // Its parse has not started: the extensions are still its own.
            fields->database->SetExtensions(std::move(extensions));
        }
        fields->parseStarted = true;
        // Requests compare their copy of this number: once it goes from 3 to 4, one holding 3 can
        // no longer claim the parse report.
        ++fields->parseSerial;
        database = fields->database;
    }
    // Outside the lock: Run waits for a parse that is still running.
    ThreadHandle parse = database->RunParse();
    auto fields = commands.View().Lock();
    // A watchdog may have discarded the database meanwhile; storing the handle then would leave a
    // parse thread without its database.
    if (fields->database == database) {
        fields->parseThread = parse;
    }
}

void EnsureWorkspaceParse(Commands& commands) {
    // The flag stays set after the parse ends, so later Views reuse its results until a Discard
    // clears it.
    if (!commands.View().ParseStarted()) {
        StartWorkspaceParse(commands);
    }
}

std::string GetActiveProjectPath(Commands& commands) {
    if (!commands.Application()) {
        return {};
    }
    ComPtr<IDispatch> project;
    commands.Application()->ActiveProject(project.Put());
    // Lower case, to match the database's keys. RunViewCommand treats an empty result as no
    // project filter.
    return project ? LowerFullName(project.Get()) : std::string();
}

}  // namespace qm::addin
