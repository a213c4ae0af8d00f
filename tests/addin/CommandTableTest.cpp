/*
 * Pins the add-in's command table: its order, texts and bitmap indexes, and the text built from a
 * row.
 */
#include <gtest/gtest.h>

#include "addin/CommandTable.h"

namespace qm::addin {
namespace {

TEST(CommandTable, SixCommandsInToolbarOrderWithTheirGlyphs) {
    const auto& table = CommandTable();
    ASSERT_EQ(table.size(), 6u);
    // These spellings are the names the IDE calls the commands by, so they have to match the table
    // letter for letter.
    const char* names[] = {"QuillmarkCommandMethod", "ReparseWorkspace",     "OptionsForParsing",
                           "TabifyAllInProject",     "UnTabifyAllInProject", "STLDebugerView"};
    const char* buttons[] = {"View",       "Reparse",      "Options",
                             "Tabify all", "Untabify all", "STL Debug help view"};
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table[i].name, names[i]);
        EXPECT_EQ(table[i].buttonText, buttons[i]);
        EXPECT_EQ(table[i].statusText, table[i].tooltip);
        // A row's position is also its bitmap index, so moving a row changes its picture.
        EXPECT_EQ(table[i].bitmapIndex, static_cast<int>(i));
    }
    // Name, button text, status text and tooltip, joined by line feeds. The last two are equal,
    // hence the repeated sentence.
    EXPECT_EQ(table[0].CommandText(),
              "QuillmarkCommandMethod\nView\nShow found keywords after Workspace parsing\n"
              "Show found keywords after Workspace parsing");
    EXPECT_EQ(table[3].statusText, "Change Spaces to Tab in all files of workspase or project");
    EXPECT_EQ(table[5].statusText,
              "Show dialog which know how to display values of popular STL contaners");
}

}  // namespace
}  // namespace qm::addin
