#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "GtkInput.h"
#include "ToolkitMessages.h"
#include "WindowManager.h"
#include "support/IsolatedUserFolders.h"

// One wx application for every GUI test; each test makes and closes its
// own windows. Runs under xvfb-run (see CMakeLists.txt), once with no
// window manager and once under the one QM_TEST_WM names.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    qm::gui::test::FailOnToolkitWarnings();
    // The toolkit's settings, recent files and caches, and ours, go to a
    // folder of the run, never to the user's.
    qm::test::IsolatedUserFolders folders;
    setenv("GSETTINGS_BACKEND", "memory", 1);
    wxApp::SetInstance(new wxApp());
    // A failed wx assertion fails the test instead of opening a dialog.
    wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& cond,
                          const wxString& message) {
        ADD_FAILURE_AT(file.utf8_str(), line)
            << "wx assertion " << cond.utf8_str() << ": " << message.utf8_str();
    });
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "qm_gui_tests: no display\n");
        return 1;
    }
    qm::gui::test::WindowManager manager;
    if (const char* name = std::getenv("QM_TEST_WM"); name != nullptr && *name != '\0') {
        std::string error;
        if (!manager.Start(name, error)) {
            std::fprintf(stderr, "qm_gui_tests: %s\n", error.c_str());
            wxEntryCleanup();
            return 1;
        }
    }
    wxInitAllImageHandlers();
    // The theme's transitions (a check mark fading in) would make a
    // screenshot show a widget half way to its state.
    auto settings = qm::gui::test::Gtk<void* (*)()>("gtk_settings_get_default");
    auto set = qm::gui::test::Gtk<void (*)(void*, const char*, ...)>("g_object_set");
    if (settings != nullptr && set != nullptr && settings() != nullptr) {
        set(settings(), "gtk-enable-animations", 0, nullptr);
    }
    int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    for (const std::string& line : qm::gui::test::ToolkitWarningsOutsideTests()) {
        std::fprintf(stderr, "the toolkit warned outside a test: %s\n", line.c_str());
        result = 1;
    }
    for (const std::string& change : folders.Changes()) {
        std::fprintf(stderr, "the tests wrote into the user's folders: %s\n", change.c_str());
        result = 1;
    }
    return result;
}
