#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>

// One wx application for every GUI test; each test makes and closes its
// own windows. Runs under xvfb-run (see CMakeLists.txt).
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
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
    wxInitAllImageHandlers();
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
