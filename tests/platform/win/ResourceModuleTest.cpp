#include <gtest/gtest.h>

#include "platform/win/ResourceModule.h"

namespace qm::platform {
namespace {

// Every load names the file and the line of what it could not read, or the
// folder and the id of what is not there.
TEST(ResourceModuleTest, AFailedLoadSaysWhichFileAndWhy) {
    ResourceModule module;
    module.AddFile("dialogs/5_other.dlg", "dialog 6 \"\" 0 0 1 1\n");
    module.AddFile("menus/7_bad.menu", "menu 7\npopup \"A\"\n");
    module.AddFile("menus/8_other.menu", "menu 9\n");
    module.AddFile("bitmaps/3_bad.xpm",
                   "static char* x[] = {\"2 1 1 1\", \". c #000000\", \"..\",");
    module.AddFile("bitmaps/4_bad.xpm",
                   "static char* x[] = {\"1 1 1 1\", \". c #000000\", \"x\"};");
    struct Case {
        const char* name;
        Status status;
        const char* reason;
    };
    const Case cases[] = {
        {"no dialog", module.LoadDialog(1).status(), "dialogs: no resource 1"},
        {"another dialog", module.LoadDialog(5).status(),
         "dialogs/5_other.dlg:1: the file holds dialog 6"},
        {"no menu", module.LoadMenu(1).status(), "menus: no resource 1"},
        {"broken menu", module.LoadMenu(7).status(), "menus/7_bad.menu:2: a popup is not ended"},
        {"another menu", module.LoadMenu(8).status(),
         "menus/8_other.menu:1: the file holds menu 9"},
        {"no bitmap", module.LoadBitmap(1).status(), "bitmaps: no resource 1"},
        {"broken bitmap", module.LoadBitmap(4).status(), "bitmaps/4_bad.xpm:1: pixel of no colour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.status);
        EXPECT_EQ(c.status.Message(), c.reason);
    }
    EXPECT_TRUE(module.LoadBitmap(3)) << module.LoadBitmap(3).status().Message();
}

// A damaged string table fails the check and still gives the strings read
// before the damage.
TEST(ResourceModuleTest, ADamagedStringTableKeepsWhatCameBefore) {
    ResourceModule module;
    module.AddFile("strings/strings.txt", "1 \"one\"\n2 \"two\"\n1 \"again\"\n3 \"three\"\n");
    Status checked = module.CheckStrings();
    EXPECT_FALSE(checked);
    EXPECT_EQ(checked.Message(), "strings/strings.txt:3: duplicate string 1");
    EXPECT_EQ(module.LoadString(2), "two");
    EXPECT_EQ(module.LoadString(3), "");
}

}  // namespace
}  // namespace qm::platform
