#include "addin/options/OptionsCommand.h"

#include <algorithm>
#include <cstdio>

#include "addin/Commands.h"
#include "addin/IdeWindows.h"
#include "addin/ModuleResources.h"
#include "addin/view/WorkspaceParse.h"
#include "help/CHHPropSheet.h"
#include "options/pages/CShtAbout.h"
#include "options/pages/CShtBugReport.h"
#include "options/pages/CShtKeywords.h"
#include "options/pages/CShtSTLDbg.h"
#include "options/pages/CShtSorting.h"
#include "options/pages/CShtUpdate.h"
#include "options/pages/CShtWorkspace.h"

namespace qm::addin {

using namespace platform;

namespace {

constexpr char kSheetCaption[] = "Add-on options dialog...";

// A page or mail the desktop could not open is not shown; it goes to the
// log's stream. Called on a thread of the shell's.
void ReportShell(const ShellOpenReport& report) {
    if (!report.opened) {
        std::fprintf(stderr, "quillmark: %s\n", report.Message().c_str());
    }
}

// False when a parse still runs after the stored parse time.
bool ParseEndsInTime(ViewState& view, options::SettingsStore& settings) {
    ThreadHandle parse = view.ParseThread();
    if (!parse || !parse.IsRunning()) {
        return true;
    }
    int limit = std::max(settings.GetInt(options::Keys::kParseTime), 0);
    return parse.Wait(static_cast<std::uint32_t>(limit)) == kWaitObject0;
}

void EnableModeless(Commands& commands, bool enable) {
    if (const auto& application = commands.Application()) {
        application->EnableModeless(enable ? VARIANT_TRUE : VARIANT_FALSE);
    }
}

}  // namespace

HRESULT RunOptionsCommand(Commands& commands) {
    options::SettingsStore& settings = commands.Settings();
    ViewState& view = commands.View();
    if (!view.ParseStarted() || !view.Database()) {
        StartWorkspaceParse(commands);
    }
    // Also a parse another command started: the Workspace page would wait
    // for it without a limit.
    if (!ParseEndsInTime(view, settings)) {
        return S_OK;
    }

    ModuleResources resources;
    {
        EnableModeless(commands, false);
        IdeWindows windows;
        const std::vector<std::string> addins = windows.EnabledAddIns();
        options::CShtWorkspace workspacePage(&settings, view.Database());
        options::CShtKeywords keywords(&settings);
        options::CShtSorting sorting(&settings);
        options::CShtSTLDbg stlDebug(&settings);
        options::CShtUpdate update(&settings);
        options::CShtBugReport bugReport(&settings, addins);
        options::CShtAbout about(addins);
        update.shellReport = ReportShell;
        bugReport.shellReport = ReportShell;

        help::CHHPropSheet sheet(kSheetCaption);
        sheet.helpId = help::kNoHelpId;
        for (PropertyPage* page : std::initializer_list<PropertyPage*>{
                 &workspacePage, &keywords, &sorting, &stlDebug, &update, &bugReport, &about}) {
            sheet.AddPage(page);
        }
        sheet.DoModal();
        commands.SwitchLogging(bugReport.logging);
        EnableModeless(commands, true);
    }
    view.Discard();
    return S_OK;
}

}  // namespace qm::addin
