#include "addin/view/WorkspaceParse.h"

#include "addin/Commands.h"
#include "host/api/IProjects.h"
#include "platform/fs/Path.h"
#include "platform/text/Encoding.h"

namespace qm::addin {

using namespace platform;

namespace {

constexpr char kKeywordList[] = "search\\search%d";

std::string LowerFullName(IDispatch* item) {
    std::u16string name;
    ComPtr<IDispatch> holder(item);
    if (auto project = holder.As<host::IGenericProject>()) {
        project->FullName(&name);
    }
    return AsciiLower(Utf16ToUtf8(name));
}

std::vector<std::string> ProjectPaths(host::IApplication& application) {
    std::vector<std::string> paths;
    ComPtr<IDispatch> dispatch;
    application.Projects(dispatch.Put());
    auto projects = dispatch.As<host::IProjects>();
    std::int32_t count = 0;
    if (!projects || FAILED(projects->Count(&count))) {
        return paths;
    }
    for (std::int32_t i = 1; i <= count; ++i) {
        ComPtr<IDispatch> item;
        projects->Item(Variant(i), item.Put());
        paths.push_back(LowerFullName(item.Get()));
    }
    return paths;
}

}  // namespace

void StartWorkspaceParse(Commands& commands) {
    std::vector<std::string> paths;
    if (commands.Application()) {
        paths = ProjectPaths(*commands.Application());
    }
    std::vector<std::string> keywords = commands.Settings().GetList(kKeywordList);
    std::shared_ptr<engine::CKeywordDatabase> database;
    {
        auto fields = commands.View().Lock();
        fields->projectPaths = paths;
        if (!fields->database) {
            fields->database = commands.View().MakeDatabase(paths, keywords);
        }
        fields->parseStarted = true;
        database = fields->database;
    }
    // Outside the lock: Run waits for a parse that is still running.
    ThreadHandle parse = database->RunParse();
    auto fields = commands.View().Lock();
    if (fields->database == database) {
        fields->parseThread = parse;
    }
}

void EnsureWorkspaceParse(Commands& commands) {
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
    return project ? LowerFullName(project.Get()) : std::string();
}

}  // namespace qm::addin
