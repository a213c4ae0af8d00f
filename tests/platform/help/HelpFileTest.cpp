#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/help/HelpFile.h"
#include "platform/help/HtmlHelp.h"
#include "platform/help/TopicOpener.h"
#include "res/embed/Resources.h"

namespace qm::platform {
namespace {

// Takes the source tree from the environment and falls back to the current folder, so without
// QM_SOURCE_DIR the tests must start at the root of the tree.
std::string ShippedHelpFile() {
    const char* root = std::getenv("QM_SOURCE_DIR");
    return std::string(root ? root : ".") + "/res/help/Quillmark.chm";
}

TEST(HelpFileTest, HelpPathsSplitIntoFileInnerFileAndWindow) {
    struct Case {
        const char* path;
        const char* file;
        const char* inner;
        const char* window;
    };
    // The text after :: is the file inside the help, without its leading slash, and the text after
    // > is the window. A part that is not given comes back empty.
    const Case cases[] = {
        {"/a/Quillmark.chm", "/a/Quillmark.chm", "", ""},
        {"/a/Quillmark.chm::/quillhlp.txt", "/a/Quillmark.chm", "quillhlp.txt", ""},
        {"/a/Quillmark.chm>PopupTopicWnd", "/a/Quillmark.chm", "", "PopupTopicWnd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HelpPath parts = SplitHelpPath(c.path);
        EXPECT_EQ(parts.file, c.file);
        EXPECT_EQ(parts.inner, c.inner);
        EXPECT_EQ(parts.window, c.window);
    }
}

TEST(HelpFileTest, EveryDialogAndPageHasATopicPage) {
    const std::string help = ShippedHelpFile();
    for (std::uint32_t id : {0x30000001u, 0x30000002u, 0x30000003u, 0x30000004u, 0x30000005u,
                             0x30000006u, 0x30000007u, 0x30000010u, 0x30000011u}) {
        SCOPED_TRACE(id);
        auto page = FindTopicPage(help, id);
        ASSERT_TRUE(page);
        EXPECT_TRUE(std::filesystem::is_regular_file(*page)) << *page;
    }
    // An id without a topic gives no page instead of some default one.
    EXPECT_FALSE(FindTopicPage(help, 0x30000099u));
}

TEST(HelpFileTest, EveryControlWithAnIdHasAPopupText) {
    const std::string popups = ShippedHelpFile() + "/quillhlp.txt";
    for (const auto& [name, bytes] : res::Module()->Files()) {
        if (name.rfind("dialogs/", 0) != 0) {
            continue;
        }
        StatusOr<DialogTemplate> dialog = ParseDialogTemplate(bytes, name);
        ASSERT_TRUE(dialog) << dialog.status().Message();
        for (const auto& item : dialog->items) {
            if (item.id > 0) {
                EXPECT_TRUE(FindPopupText(popups, static_cast<std::uint32_t>(item.id)))
                    << name << " control " << item.id;
            }
        }
    }
    EXPECT_EQ(FindPopupText(popups, 222).value_or(""),
              "The first element to show (counted from 0).");
}

TEST(HelpFileTest, ATopicIsOpenedByItsPathAndAPageOutsideTheFileIsRefused) {
    std::vector<std::string> opened;
    // The opener is shared by the process and this one refers to the local `opened`, so the
    // previous opener must be put back before the test returns. Returning true reports the page as
    // shown.
    TopicOpener previous = SetTopicOpener([&](const std::string& page, const std::string&) {
        opened.push_back(page);
        return true;
    });
    const std::string help = ShippedHelpFile();
    // The call returns no window even though the topic is opened; the proof is the page recorded
    // in `opened`.
    EXPECT_FALSE(HtmlHelpA(HWND(), help.c_str(), HH_HELP_CONTEXT, 0x30000011u));  // no caller
    EXPECT_EQ(opened, std::vector<std::string>{help + "/stl_debug.html"});
    EXPECT_FALSE(HtmlHelpA(HWND(), (help + ">PopupTopicWnd").c_str(), HH_HELP_CONTEXT, 12345));
    // Still one entry: the refused call must not have reached the opener.
    EXPECT_EQ(opened.size(), 1u);
    SetTopicOpener(previous);
}

}  // namespace
}  // namespace qm::platform
