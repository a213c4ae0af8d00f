#include <algorithm>

#include "CommandsFixture.h"
#include "addin/view/ViewThreads.h"

namespace qm::test {
namespace {

using namespace platform;

// View, Reparse, DocumentSave, WorkspaceOpen and watchdog time-outs in a
// loop, against threads still at work: the sanitizer builds look for races,
// leaks and use after free; every request that reports it printed all must
// have printed every finding.
class StressTest : public CommandsFixture {};

TEST_F(StressTest, CommandsEventsAndTimeOutsLoseNothing) {
    std::vector<SourceFile> files;
    for (int i = 0; i < 12; ++i) {
        std::string content;
        for (int line = 0; line < 40; ++line) {
            content += line % 13 == 0 ? "x(); // NOTE: finding " + std::to_string(line) + "\n"
                                      : "    int v" + std::to_string(line) + " = 0;\n";
        }
        files.push_back({"f" + std::to_string(i) + ".cpp", content});
    }
    OpenWorkspace({{"app", files}, {"lib", {files.begin(), files.begin() + 3}}});
    auto saved = ide_->DocumentList().OpenFile(PathOf("app", "f0.cpp"));
    ASSERT_TRUE(saved);
    auto& settings = Commands().Settings();
    settings.SetInt(options::Keys::kParseTime, 600000);
    settings.SetInt(options::Keys::kShowTime, 600000);
    ASSERT_EQ(View(), S_OK);
    const std::vector<std::string> expected = Findings();
    ASSERT_EQ(expected.size(), 15u * 4u);

    choice_ = "Show &All...";
    const std::string workspace = WorkspaceDir() + "ws.dsw";
    int completed = 0;
    for (int i = 0; i < 1000; ++i) {
        // Every fourth run has room to finish; the others race tiny limits.
        const bool roomy = i % 4 == 0;
        settings.SetInt(options::Keys::kParseTime, roomy ? 600000 : i % 3);
        settings.SetInt(options::Keys::kShowTime, roomy ? 600000 : 1 + i % 5);
        ASSERT_EQ(ide_->ClickToolbarButton(u"QuillmarkCommandMethod"), S_OK);
        switch (roomy ? -1 : i % 5) {
            case 0:
                // Re-scans f0.cpp of the active project.
                ide_->DocumentList().Save(saved).Ignore();
                break;
            case 1:
                Commands().ReparseWorkspace();
                break;
            case 2: {
                Status opened = ide_->OpenWorkspace(workspace);
                ASSERT_TRUE(opened) << opened.Message();
                break;
            }
            case 3:
                ide_->ClickToolbarButton(u"QuillmarkCommandMethod");
                break;
            default:
                break;
        }
        WaitForView();
        // A View that found its database discarded (a time-out raced it)
        // starts no thread and prints nothing.
        const bool started = static_cast<bool>(State().WaitThread());
        const std::uint32_t result = started ? State().WaitThread().ExitCode() : addin::kGaveUp;
        if (roomy) {
            ASSERT_EQ(result, 0u) << "run " << i;
        }
        if (result == 0) {
            ++completed;
            // A stopped job may have printed a few lines after the clear.
            std::vector<std::string> lines = Findings();
            ASSERT_GE(lines.size(), expected.size()) << "run " << i;
            ASSERT_TRUE(std::equal(expected.begin(), expected.end(),
                                   lines.end() - static_cast<std::ptrdiff_t>(expected.size())))
                << "run " << i;
        } else {
            ASSERT_EQ(result, addin::kGaveUp) << "run " << i;
        }
    }
    EXPECT_GE(completed, 250);
}

}  // namespace
}  // namespace qm::test
