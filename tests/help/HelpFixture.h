/*
 * Gives each help test a surrounding of its own and takes it down afterwards. SetUp() writes the
 * help file, points the module's path at it, loads the help module, installs the dialog templates
 * and puts in a recording opener, in that order. These settings are process-wide, so TearDown()
 * has to reset what later tests could trip over. Tests read their results from opened and
 * PopupText().
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "help/ContextHelp.h"
#include "help/HelpFilePath.h"
#include "platform/help/HelpModule.h"
#include "platform/help/HtmlHelp.h"
#include "platform/help/TopicOpener.h"
#include "platform/win/ResourceModule.h"
#include "support/TempDir.h"

namespace qm::help {

// A help file of our format in a temp folder, a small dialog template with
// controls 1001 (edit), 1002 (label) and 1003 (edit), and an opener that
// records the topics asked for instead of starting a browser.
class HelpFixture : public ::testing::Test {
protected:
    void SetUp() override {
        help_.Write("Quillmark.chm/quillhlp.txt",
                    ".topic 1001\nThe name to show.\n.topic 1002\nA label.\n");
        // Each line maps a help id to its page; the tests give these numbers to dialogs and pages
        // as helpId.
        help_.Write("Quillmark.chm/context.txt",
                    "0x30000007 workspace.html\n0x20000001 pop.html\n");
        help_.Write("Quillmark.chm/workspace.html", "<html></html>");
        help_.Write("Quillmark.chm/pop.html", "<html></html>");
        // The ending is .HLP although the file written is a .chm, as the search is expected to
        // change it.
        SetModuleHelpPath(help_.Dir() + "Quillmark.HLP");
        // A found path is kept between calls, so without this a test could get the path into the
        // folder of the test before.
        ForgetHelpFilePath();
        platform::SetHelpModuleInstalled(true);
        LoadContextHelp();
        auto module = std::make_shared<platform::ResourceModule>();
        module->AddFile("dialogs/900_help_test.dlg", kTemplate);
        module->AddFile("dialogs/901_help_page.dlg", kPage);
        platform::SetResourceModule(module);
        previousOpener_ =
            platform::SetTopicOpener([this](const std::string& page, const std::string& window) {
                // Keeps what follows the last slash and adds the window, if there is one:
                // "a/pop.html" with window "W" gives "pop.html>W". Without a slash, npos + 1 wraps
                // to 0 and the whole page name stays.
                opened.push_back(page.substr(page.rfind('/') + 1) + (window.empty() ? "" : ">") +
                                 window);
                return true;
            });
    }
    void TearDown() override {
        // The recording opener holds this, so it has to be taken out before the fixture goes.
        platform::SetTopicOpener(previousOpener_);
        platform::CloseHelpPopup();
        // A test may have switched the module off; help is loaded again so that the next one finds
        // it there.
        platform::SetHelpModuleInstalled(true);
        LoadContextHelp();
        platform::SetResourceModule(nullptr);
    }

    std::string PopupText() const {
        auto popup = platform::CurrentHelpPopup().Lock();
        // The marker keeps no popup apart from a popup with an empty text.
        return popup ? popup->Text() : std::string("(none)");
    }

    static constexpr const char* kTemplate =
        "dialog 900 \"Help test\" 0 0 200 100 popup caption contexthelp\n"
        "edit 1001 \"\" 10 10 80 12 tabstop\n"
        "static 1002 \"Label:\" 10 30 80 8\n"
        "edit 1003 \"\" 10 50 80 12 tabstop\n";
    static constexpr const char* kPage =
        "dialog 901 \"Page\" 0 0 200 100 child\n"
        "edit 1001 \"\" 10 10 80 12 tabstop\n";

    test::TempDir help_;
    std::vector<std::string> opened;
    platform::TopicOpener previousOpener_;
};

}  // namespace qm::help
