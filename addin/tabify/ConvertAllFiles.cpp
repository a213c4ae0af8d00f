#include "addin/tabify/ConvertAllFiles.h"

#include <algorithm>

#include "addin/Commands.h"
#include "addin/view/WorkspaceParse.h"
#include "engine/CQuillException.h"
#include "platform/text/Encoding.h"

namespace qm::addin {

using namespace platform;

namespace {

void OpenAndRelease(Commands& commands, std::u16string_view path) {
    // With an empty cache nothing is opened. The reference is dropped at the end of the block,
    // while the document stays open in the IDE.
    if (auto& documents = commands.DocumentsCache()) {
        ComPtr<IDispatch> document;
        documents->Open(path, u"Auto", u"False", document.Put());
    }
}

// Starts the first parse and waits for it within the parse time; false
// when there is nothing to convert.
bool ParseReady(Commands& commands) {
    ViewState& view = commands.View();
    if (view.ParseStarted()) {
        return true;
    }
    StartWorkspaceParse(commands);
    ThreadHandle parse = view.ParseThread();
    if (!parse) {
        return false;
    }
    const auto limit = static_cast<std::uint32_t>(
        std::max(0, commands.Settings().GetInt(options::Keys::kParseTime)));
    if (parse.IsRunning() && parse.Wait(limit) != kWaitObject0) {
        // A partial database would leave the next Tabify nothing to convert
        // and the next View a short listing without a word: it goes, as the
        // View's watchdog discards its own, and the next command parses anew.
        if (auto database = view.Database()) {
            database->Stop();
            view.DiscardIf(database.get());
        }
        return false;
    }
    return true;
}

}  // namespace

HRESULT ConvertAllFiles(Commands& commands, std::u16string_view editorCommand) {
    const ComPtr<host::IApplication>& application = commands.Application();
    if (!application || !ParseReady(commands)) {
        return S_OK;
    }
    const std::vector<std::u16string> open = ListOpenDocuments(commands);
    application->ExecuteCommand(u"WindowCloseAll");
    std::vector<std::u16string> list;
    list.reserve(8);
    // The commands name no document and act on the one in front, so the order matters: select
    // before converting, save before closing.
    list.emplace_back(u"SelectAll");
    list.emplace_back(editorCommand);
    list.emplace_back(u"FileSave");
    list.emplace_back(u"FileClose");
    RunCommandsOnDatabaseFiles(commands, list);
    for (const std::u16string& path : open) {
        OpenAndRelease(commands, path);
    }
    return S_OK;
}

std::vector<std::u16string> ListOpenDocuments(Commands& commands) {
    std::vector<std::u16string> paths;
    const ComPtr<host::IApplication>& application = commands.Application();
    ComPtr<IDispatch> dispatch;
    application->Documents(dispatch.Put());
    if (!commands.DocumentsCache()) {
        commands.DocumentsCache() = dispatch.As<host::IDocuments>();
    }
    // Saving here means the later WindowCloseAll meets no unsaved changes.
    application->ExecuteCommand(u"FileSaveAll");
    auto& documents = commands.DocumentsCache();
    std::int32_t count = 0;
    if (!documents || FAILED(documents->Count(&count))) {
        return paths;
    }
    // The IDE's collection counts from 1, so the last index is count itself.
    for (std::int32_t i = 1; i <= count; ++i) {
        ComPtr<IDispatch> item;
        documents->Item(Variant(i), item.Put());
        auto document = item.As<host::IGenericDocument>();
        if (!document) {
            break;
        }
        std::u16string name;
        document->FullName(&name);
        paths.push_back(std::move(name));
    }
    return paths;
}

void RunCommandsOnDatabaseFiles(Commands& commands, const std::vector<std::u16string>& list) {
    const ComPtr<host::IApplication>& application = commands.Application();
    // Held for the walk: an event that discards the database cannot free it.
    auto database = commands.View().Database();
    try {
        if (!database) {
            // Sends an absent database to the same handler as an exception from the walk.
            throw engine::CQuillNoElements();
        }
        // The saves below re-scan their files on this thread; the lock is
        // re-entrant for its owner.
        auto state = database->Lock();
        // The commands go out right after each file is opened, while it is the active document. An
        // exception ends the walk, and the files not yet reached stay unconverted.
        state->tree.Walk([&](auto& project) {
            for (auto& [path, scanner] : project.second) {
                OpenAndRelease(commands, NarrowToUtf16(path));
                for (const std::u16string& command : list) {
                    application->ExecuteCommand(command);
                }
            }
        });
    } catch (const engine::CQuillException&) {
        application->ExecuteCommand(u"FileSaveAll");
        application->ExecuteCommand(u"WindowCloseAll");
    }
}

}  // namespace qm::addin
