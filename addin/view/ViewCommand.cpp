#include "addin/view/ViewCommand.h"

#include <algorithm>
#include <atomic>

#include "addin/Commands.h"
#include "addin/IdeWindows.h"
#include "addin/view/ApplicationOutput.h"
#include "addin/view/OutputPane.h"
#include "addin/view/PopupPlacement.h"
#include "addin/view/ViewThreads.h"
#include "addin/view/WorkspaceParse.h"
#include "engine/FindingColumn.h"
#include "platform/win/Geometry.h"
#include "platform/win/Menu.h"
#include "res/embed/Resources.h"

namespace qm::addin {

using namespace platform;

namespace {

// True from the module's loading until the first View.
std::atomic<bool> bannerPending{true};

std::uint32_t Milliseconds(int value) {
    return static_cast<std::uint32_t>(std::max(0, value));
}

// The toolbar (or menu) the command came from and where the popup opens.
struct PopupPlace {
    HWND owner;
    POINT at;
};

PopupPlace PlacePopup() {
    IdeWindows windows;
    LPARAM position = GetMessagePos();
    POINT cursor{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    HWND under = WindowUnderPoint(windows.MainWindow(), cursor);
    if (!under) {
        under = windows.MainWindow();
    }
    RECT rect;
    GetWindowRect(under, rect);
    return PopupPlace{under, PopupOrigin(rect)};
}

// The stored keywords the scan looks for: an empty one matches nothing
// (and an empty choice would list every keyword).
std::vector<std::string> OfferedKeywords(std::vector<std::string> stored) {
    std::erase_if(stored, [](const std::string& keyword) { return keyword.empty(); });
    return stored;
}

// The chosen command of the popup: 0 dismissed, kShowAllCommand, or
// kFirstKeywordCommand plus the position of a keyword.
int ChooseKeyword(const std::vector<std::string>& keywords) {
    StatusOr<HMENU> loaded = res::Module()->LoadMenu(kViewMenuId);
    if (!loaded) {
        return 0;
    }
    HMENU menu = *loaded;
    HMENU popup = GetSubMenu(menu, 0);
    for (std::size_t i = 0; i < keywords.size(); ++i) {
        AppendMenu(popup, MF_STRING, static_cast<UINT>(kFirstKeywordCommand) + static_cast<UINT>(i),
                   keywords[i]);
    }
    PopupPlace place = PlacePopup();
    return TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, place.at.x,
                          place.at.y, place.owner);
}

std::shared_ptr<host::IApplication> SharedApplication(const ComPtr<host::IApplication>& app) {
    // The job holds one counted reference for as long as it lives.
    return std::shared_ptr<host::IApplication>(app.Get(), [hold = app](host::IApplication*) {});
}

}  // namespace

HRESULT RunViewCommand(Commands& commands) {
    const ComPtr<host::IApplication>& application = commands.Application();
    if (!application) {
        return S_FALSE;
    }
    application->ExecuteCommand(u"ActivateOutputWindow");
    if (bannerPending.exchange(false)) {
        application->PrintToOutputWindow(Banner());
    }
    PrepareOutputPane(*application);
    EnsureWorkspaceParse(commands);

    options::SettingsStore& settings = commands.Settings();
    const std::vector<std::string> keywords =
        OfferedKeywords(settings.GetList(options::Keys::kKeywords));
    const int chosen = ChooseKeyword(keywords);
    if (chosen == 0) {
        return S_FALSE;
    }
    ViewState& view = commands.View();
    // The previous job goes first, its thread stopped; its watchdog cannot
    // discard the database this request takes from here on.
    view.StopView();
    auto request = std::make_shared<ViewRequest>();
    {
        auto fields = view.Lock();
        request->parseThread = fields->parseThread;
        request->parseSerial = fields->parseSerial;
        request->database = fields->database;
    }
    request->parseReport = commands.ParseReportTarget();
    request->notify = IdeWindows().MainWindow();
    if (!request->parseThread) {
        PostMessage(request->notify, host::kViewEndedMessage, kGaveUp, 0);
        return S_OK;
    }

    // Under the project filter's mend: 1 lists the active project alone
    // (every project when there is none), 0 or nothing lists every project.
    const bool activeOnly = settings.GetInt(options::Keys::kActiveOnly) == 1;
    const std::string active = GetActiveProjectPath(commands);
    std::string keyword;
    if (chosen >= kFirstKeywordCommand &&
        static_cast<std::size_t>(chosen - kFirstKeywordCommand) < keywords.size()) {
        keyword = keywords[static_cast<std::size_t>(chosen - kFirstKeywordCommand)];
    }
    request->job = std::make_shared<engine::COutputJob>(
        std::make_shared<ApplicationOutput>(SharedApplication(application)), request->database,
        keyword, activeOnly ? active : std::string());
    const std::vector<std::string> columns = settings.GetList(options::Keys::kOutputColumns);
    for (const std::string& column : columns) {
        request->job->AddSortKey(engine::FindingColumnFromName(column));
    }
    if (columns.empty()) {
        request->job->AddSortKey(engine::FindingColumn::FileDirectory);
    }
    request->parseTimeMs = Milliseconds(settings.GetInt(options::Keys::kParseTime));
    request->showTimeMs = Milliseconds(settings.GetInt(options::Keys::kShowTime));
    return view.StartView(request) ? S_OK : S_FALSE;  // no thread: nothing to announce
}

HRESULT RunReparseCommand(Commands& commands) {
    commands.View().Discard();
    return S_OK;
}

}  // namespace qm::addin
