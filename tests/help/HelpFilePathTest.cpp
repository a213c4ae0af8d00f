/*
 * Checks how HelpFilePath() gets from the module's help path to a .chm that exists: at that path,
 * then along PATH, then by asking the user. The fixture points the module at a .HLP name in its
 * temp folder and forgets the last result, so each test begins with a new search. A path once
 * found is kept for later calls, but a failed search is not.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "help/HelpFilePath.h"
#include "help/HelpFixture.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ModalHook.h"

namespace qm::help {
namespace {

class HelpFilePathTest : public HelpFixture {};

TEST_F(HelpFilePathTest, TheModulesHlpPathBecomesChmAndIsKept) {
    EXPECT_EQ(HelpFilePath(), help_.Dir() + "Quillmark.chm");
    // Finding the file also rewrites the module's own path, which SetUp() gave with the ending
    // .HLP.
    EXPECT_EQ(ModuleHelpPath(), help_.Dir() + "Quillmark.chm");
    SetModuleHelpPath("/nowhere/Other.chm");
    EXPECT_EQ(HelpFilePath(), help_.Dir() + "Quillmark.chm");  // found once, kept
}

TEST_F(HelpFilePathTest, AMissingFileIsLookedForOnTheSearchPath) {
    test::TempDir elsewhere;
    // The help file is a folder here, so writing a file inside it is what makes Quillmark.chm
    // exist.
    elsewhere.Write("Quillmark.chm/quillhlp.txt", ".topic 1\nx\n");
    const char* old = std::getenv("PATH");
    // Copied at once, since the setenv() below may invalidate the pointer that getenv() gave.
    std::string saved = old ? old : "";
    // The folder in front does not hold the file, so the search has to go on to the second entry.
    setenv("PATH", ("/nowhere:" + elsewhere.Dir()).c_str(), 1);
    SetModuleHelpPath("/missing/folder/Quillmark.HLP");
    std::string found = HelpFilePath();
    setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(found, elsewhere.Dir() + "Quillmark.chm");
}

TEST_F(HelpFilePathTest, NotFoundTheUserIsAskedAndMayLocateIt) {
    SetModuleHelpPath("/missing/folder/Nothere.HLP");
    std::vector<std::string> asked;
    // The hook holds this by reference, so the user says No until the test sets it to IDYES.
    int answer = platform::IDNO;
    platform::ScopedModalHook hook([&](platform::ModalRequest& request) {
        if (request.kind == platform::ModalKind::MessageBox) {
            asked.push_back(request.caption + ": " + request.text);
            EXPECT_EQ(request.type, platform::MB_YESNO | platform::MB_ICONWARNING);
            request.answer = answer;
        } else {
            ASSERT_EQ(request.kind, platform::ModalKind::FileDialog);
            EXPECT_EQ(request.file->filter, "HTML Help Files (*.chm)|*.chm||");
            EXPECT_EQ(request.file->file, "Nothere.chm");
            request.file->file = help_.Dir() + "Quillmark.chm";
            request.answer = platform::IDOK;
        }
    });
    EXPECT_EQ(HelpFilePath(), "");
    EXPECT_EQ(HelpFilePath(), "");  // declined: asked again
    answer = platform::IDYES;
    EXPECT_EQ(HelpFilePath(), help_.Dir() + "Quillmark.chm");
    EXPECT_EQ(HelpFilePath(), help_.Dir() + "Quillmark.chm");
    const std::string question =
        "Warning: Cannot find the help file Nothere.chm.\nWould you like to locate it yourself?";
    // Four calls make three questions: two declined, one accepted, and the last call answered from
    // the kept path.
    EXPECT_EQ(asked, (std::vector<std::string>{question, question, question}));
}

}  // namespace
}  // namespace qm::help
