/*
 * Compares the embedded dialogs, menu, strings and bitmaps with tables of what is expected of
 * them. The tests fetch resources by id from the shared Module(), and the dialog tests do so
 * through Load, which turns a failed load into a test failure with its message. A deliberate
 * change to a resource therefore needs the matching change in the tables here.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/win/Styles.h"
#include "res/embed/Resources.h"

namespace qm::res {
namespace {

using platform::DialogTemplate;

// Uses EXPECT because ASSERT works only in functions that return void. After a failure the caller
// gets an empty template and carries on, so the other dialogs are still checked.
DialogTemplate Load(int id) {
    StatusOr<DialogTemplate> result = Module()->LoadDialog(id);
    EXPECT_TRUE(result) << result.status().Message();
    return result ? *result : DialogTemplate();
}

TEST(ResourcesTest, EveryDialogLoadsWithTheIdsItsCodeUses) {
    // Maps each dialog id to its caption and the control ids that must exist. Dialog 115 has no
    // caption and names no controls; its content is checked with the styles.
    const std::map<int, std::pair<std::string, std::vector<int>>> dialogs = {
        {105,
         {"Debug STL Containers...",
          {241, 277, 243, 222, 267, 245, 223, 268, 228, 242, 273, 289, 213, 2, 261, 244, 227,
           200}}},
        {106, {"About", {278, 249}}},
        {107, {"Bug Report", {272, 218, 250, 262}}},
        {108, {"Quill Keywords", {239, 230, 240, 212, 201, 215, 205}}},
        {109, {"Sorting", {253, 263, 282, 283, 204, 252, 203, 202, 217, 216}}},
        {110,
         {"STL Debug",
          {208, 229, 242, 265, 264, 270, 271, 236, 237, 234, 266, 287, 288, 210, 211}}},
        {111, {"Updates", {275, 241, 259, 242, 255, 206, 243, 276, 248, 247, 279, 224, 221}}},
        {112, {"Workspace", {258, 257, 231, 238, 280, 245}}},
        {113, {"Please Enter Password", {254, 1, 2}}},
        {115, {"", {}}},
        {116,
         {"Select Needed Text and Copy to Clipboard",
          {241, 236, 232, 260, 251, 219, 274, 220, 284, 285, 286, 1, 2, 214}}},
    };
    std::set<int> seen;
    for (const auto& [name, bytes] : Module()->Files()) {
        if (name.rfind("dialogs/", 0) == 0) {
            // Skips the eight characters of "dialogs/" and reads the digits that follow, stopping
            // at the first other character: "dialogs/140_broken.dlg" would give 140. A name
            // without a leading number makes stoi throw.
            seen.insert(std::stoi(name.substr(8)));
        }
    }
    std::set<int> expected;
    for (const auto& [id, want] : dialogs) {
        SCOPED_TRACE(id);
        expected.insert(id);
        DialogTemplate dialog = Load(id);
        EXPECT_EQ(dialog.caption, want.first);
        for (int control : want.second) {
            EXPECT_NE(dialog.Find(control), nullptr) << "control " << control;
        }
    }
    // Works in both directions: a dialog file without a row in the table fails, and so does a row
    // without a file.
    EXPECT_EQ(seen, expected);
}

TEST(ResourcesTest, ResizableDialogsCarryTheAnchorsOfTheirTables) {
    const std::map<int, int> viewer = {{241, 0}, {277, 7},  {243, 6}, {222, 6}, {267, 6},
                                       {245, 6}, {223, 6},  {268, 6}, {228, 6}, {242, 0},
                                       {273, 7}, {289, 6},  {213, 6}, {2, 6},   {261, 15},
                                       {244, 9}, {227, 11}, {200, 10}};
    const std::map<int, int> findCopy = {{241, 5}, {236, 7}, {232, 6}, {260, 5}, {251, 0},
                                         {219, 0}, {274, 0}, {220, 0}, {284, 0}, {285, 0},
                                         {286, 0}, {1, 6},   {2, 6},   {214, 15}};
    for (const auto& [id, anchors] : {std::pair{105, viewer}, std::pair{116, findCopy}}) {
        SCOPED_TRACE(id);
        DialogTemplate dialog = Load(id);
        // Anchors matter only when the frame can be resized, so the sizing border is checked along
        // with them.
        EXPECT_NE(dialog.style & platform::WS_THICKFRAME, 0u);
        for (const auto& [control, anchor] : anchors) {
            // An ASSERT, since the next line dereferences the result.
            ASSERT_NE(dialog.Find(control), nullptr) << control;
            // Compared as a whole number, unlike the styles in the next test, where further bits
            // are allowed.
            EXPECT_EQ(dialog.Find(control)->anchor, anchor) << control;
        }
    }
}

// Lists only the style bits each control depends on, and does not pin down the rest of its style.
TEST(ResourcesTest, TheStylesThatMatterAreSet) {
    using namespace platform;
    struct Case {
        int dialog;
        int control;
        DWORD style;
    };
    const Case cases[] = {
        {105, 277, CBS_DROPDOWN | CBS_SORT},
        {105, 273, CBS_DROPDOWNLIST},
        {105, 222, ES_NUMBER},
        {105, 261, LVS_REPORT | LVS_SHOWSELALWAYS},
        {105, 228, BS_DEFPUSHBUTTON},
        {105, 200, WS_DISABLED},
        {116, 214, ES_MULTILINE | ES_READONLY | ES_NOHIDESEL},
        {116, 236, CBS_DROPDOWN | CBS_SORT},
        {109, 204, LBS_EXTENDEDSEL},
        {112, 258, TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS | TVS_NOTOOLTIPS},
        {112, 245, ES_MULTILINE | ES_READONLY},
        {113, 254, ES_PASSWORD},
        {108, 205, WS_DISABLED},
        {106, 249, LBS_SORT},
        {111, 255, ES_NUMBER | WS_DISABLED},
        {110, 264, WS_DISABLED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dialog) + "/" + std::to_string(c.control));
        DialogTemplate dialog = Load(c.dialog);
        ASSERT_NE(dialog.Find(c.control), nullptr);
        // Comparing with the full mask demands each listed bit. For control 214 of dialog 116,
        // ES_MULTILINE without ES_READONLY would not pass.
        EXPECT_EQ(dialog.Find(c.control)->style & c.style, c.style);
    }
    // The doubled backslashes mean the caption holds a visible backslash and letter, not control
    // characters.
    EXPECT_EQ(Load(110).Find(270)->text,
              "Auto change in strings symbols less 0x20 to printf() format (\\n \\r \\t \\b...)");
    const DialogTemplate splash = Load(115);
    EXPECT_EQ(splash.cx, 267);
    EXPECT_EQ(splash.cy, 86);
    ASSERT_EQ(splash.items.size(), 1u);
    // The bitmap with this id has its size checked in the last test.
    EXPECT_EQ(splash.items[0].bitmap, 100);
    // WS_CAPTION is made of two bits, so zero means that neither the border nor the dialog frame
    // bit is set.
    EXPECT_EQ(splash.style & WS_CAPTION, 0u);
}

TEST(ResourcesTest, TheViewMenuAndTheStringTable) {
    StatusOr<platform::HMENU> loaded = Module()->LoadMenu(122);
    ASSERT_TRUE(loaded) << loaded.status().Message();
    platform::HMENU menu = *loaded;
    // The loaded menu is the outer one; its entries sit in the first submenu, a command and a
    // separator.
    platform::HMENU popup = platform::GetSubMenu(menu, 0);
    ASSERT_TRUE(popup);
    ASSERT_EQ(platform::GetMenuItemCount(popup), 2);
    EXPECT_EQ(platform::GetMenuItemID(popup, 0), 300u);
    EXPECT_EQ(platform::GetMenuString(popup, 0), "Show &All...");
    EXPECT_NE(popup->Items()[1].flags & platform::MF_SEPARATOR, 0u);

    // Checked before the lookups because LoadString returns an empty string for an id it does not
    // have, as 999 shows. A damaged table would otherwise look like a missing string.
    Status strings = Module()->CheckStrings();
    ASSERT_TRUE(strings) << strings.Message();
    EXPECT_EQ(Module()->LoadString(120),
              "Adds commands to Developer Studio which perform useful functions");
    EXPECT_EQ(Module()->LoadString(121), "Quillmark Developer Studio Add-in");
    EXPECT_EQ(Module()->LoadString(999), "");
}

TEST(ResourcesTest, BitmapsHaveTheirSizes) {
    struct Case {
        int id;
        int width;
        int height;
    };
    const Case cases[] = {
        {100, 400, 140}, {101, 120, 120}, {102, 54, 18}, {117, 192, 32}, {118, 96, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        StatusOr<platform::HBITMAP> bitmap = Module()->LoadBitmap(c.id);
        ASSERT_TRUE(bitmap) << bitmap.status().Message();
        EXPECT_EQ((*bitmap)->width, c.width);
        EXPECT_EQ((*bitmap)->height, c.height);
    }
    StatusOr<platform::HBITMAP> strip = Module()->LoadBitmap(102);
    ASSERT_TRUE(strip) << strip.status().Message();
    // A strip 54 pixels wide cut every 18 gives 54 / 18 = 3 images. Magenta is the mask colour, so
    // pixels of that colour count as transparent.
    platform::ImageList tree(*strip, 18, 4, platform::RGB(255, 0, 255));
    EXPECT_EQ(tree.GetImageCount(), 3);
    EXPECT_FALSE(tree.IsOpaque(0, 0, 0));  // the corner is transparent
    EXPECT_TRUE(tree.IsOpaque(1, 9, 9));   // the page of a source file
}

}  // namespace
}  // namespace qm::res
