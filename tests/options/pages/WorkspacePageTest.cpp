#include <gtest/gtest.h>

#include "PageFixture.h"
#include "options/pages/CShtWorkspace.h"
#include "platform/thread/Thread.h"
#include "platform/win/Button.h"
#include "platform/win/TreeView.h"

namespace qm::options {
namespace {

using namespace platform;
using Page = CShtWorkspace;

class WorkspacePageTest : public PageFixture {
protected:
    // Two projects: four files (one without findings, two headers) and one.
    std::shared_ptr<engine::CKeywordDatabase> ParsedDatabase() {
        // The project lists plain.cpp last, while the tree is expected to show it second, so the
        // sorting of the files is tested too.
        dir_.Write("ws/a.dsp",
                   "SOURCE=.\\main.cpp\nSOURCE=.\\util.h\nSOURCE=.\\widget.hpp\n"
                   "SOURCE=.\\plain.cpp\n");
        // Two findings: the third comment lacks the keyword and does not count.
        dir_.Write("ws/main.cpp", "int a; // NOTE: one\n// NOTE: two\n// other comment\n");
        dir_.Write("ws/util.h", "// NOTE: three\n");
        dir_.Write("ws/widget.hpp", "int w;\n");
        dir_.Write("ws/plain.cpp", "int p;\n");
        dir_.Write("ws/b.dsp", "SOURCE=.\\other.c\n");
        // A block comment that is closed on the same line must not hide the finding behind it.
        dir_.Write("ws/other.c", "/* */ // NOTE: four\n");
        auto database = std::make_shared<engine::CKeywordDatabase>(
            std::vector<std::string>{dir_.Dir() + "ws/a.dsp", dir_.Dir() + "ws/b.dsp"},
            std::vector<std::string>{"// NOTE: "});
        // Waits for the parse to end, so the page never sees a half filled database and the counts
        // are fixed.
        EXPECT_EQ(database->RunParse().Wait(kInfinite), kWaitObject0);
        return database;
    }
    // Used to compare paths, where Windows ignores case.
    static std::string Lower(std::string text) {
        for (char& c : text) {
            // The cast to unsigned char matters for bytes above 127: passing a negative char to
            // tolower is undefined.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return text;
    }
};

TEST_F(WorkspacePageTest, TheTreeShowsProjectsAndFilesWithTheirImagesAndTheCounts) {
    Page page(&store_, ParsedDatabase());
    Show({&page}, [&](ModalRequest&) {
        auto* tree = &ItemOf<TreeView>(page, Page::kTree);
        ASSERT_TRUE(tree->GetImageList());
        EXPECT_EQ(tree->GetImageList()->ImageWidth(), 18);
        EXPECT_EQ(tree->GetImageList()->Grow(), 4);
        EXPECT_EQ(tree->GetImageList()->MaskColour(), RGB(255, 0, 255));
        EXPECT_GE(tree->GetImageList()->GetImageCount(), 3);
        std::vector<HTREEITEM> roots = tree->GetChildren(TVI_ROOT);
        ASSERT_EQ(roots.size(), 2u);
        EXPECT_EQ(tree->GetItemText(roots[0]), "a.dsp");
        EXPECT_EQ(tree->GetItemText(roots[1]), "b.dsp");
        struct Row {
            std::string text;
            int image;
        };
        std::vector<Row> rows;
        for (HTREEITEM item : tree->GetChildren(roots[0])) {
            int image = -1, selected = -1;
            tree->GetItemImage(item, image, selected);
            EXPECT_EQ(image, selected);
            rows.push_back({tree->GetItemText(item), image});
        }
        ASSERT_EQ(rows.size(), 4u);
        const Row expected[] = {
            {"main.cpp", 1}, {"plain.cpp", 1}, {"util.h", 2}, {"widget.hpp", 2}};
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].text, expected[i].text);
            EXPECT_EQ(rows[i].image, expected[i].image) << rows[i].text;
        }
        int image = -1, selected = -1;
        tree->GetItemImage(roots[0], image, selected);
        EXPECT_EQ(image, 0);
        // Over the whole workspace; the file without findings does not end the walk.
        EXPECT_EQ(TextOf(page, Page::kProjectCount), "2");
        EXPECT_EQ(TextOf(page, Page::kFileCount), "5");
        EXPECT_EQ(TextOf(page, Page::kFindingCount), "4");
        // A click shows the item's full path.
        EXPECT_TRUE(UserSelectTreeItem(page.Handle(), Page::kTree, tree->GetChildren(roots[0])[2]));
        EXPECT_EQ(Lower(TextOf(page, Page::kFilePathEdit)), Lower(dir_.Dir() + "ws/util.h"));
        EXPECT_TRUE(UserSelectTreeItem(page.Handle(), Page::kTree, roots[1]));
        EXPECT_EQ(Lower(TextOf(page, Page::kFilePathEdit)), Lower(dir_.Dir() + "ws/b.dsp"));
        EXPECT_TRUE(UserClick(page.Handle(), Page::kActiveOnlyCheck));
    });
    EXPECT_EQ(store_.GetInt(options::Keys::kActiveOnly), 1);
}

TEST_F(WorkspacePageTest, PathsAreShownAsSpelledOnDiskNotAsTheDatabaseKeysThem) {
    // The project names its file in another case than the disk has it.
    const std::string project = dir_.Write("ws/App/App.dsp", "SOURCE=.\\main.CPP\n").string();
    dir_.Write("ws/App/Main.cpp", "// NOTE: one\n");
    auto database = std::make_shared<engine::CKeywordDatabase>(
        std::vector<std::string>{project}, std::vector<std::string>{"// NOTE: "});
    ASSERT_EQ(database->RunParse().Wait(kInfinite), kWaitObject0);
    Page page(&store_, database);
    Show({&page}, [&](ModalRequest&) {
        auto* tree = &ItemOf<TreeView>(page, Page::kTree);
        std::vector<HTREEITEM> roots = tree->GetChildren(TVI_ROOT);
        ASSERT_EQ(roots.size(), 1u);
        EXPECT_EQ(tree->GetItemText(roots[0]), "App.dsp");
        ASSERT_EQ(tree->GetChildren(roots[0]).size(), 1u);
        HTREEITEM file = tree->GetChildren(roots[0])[0];
        EXPECT_EQ(tree->GetItemText(file), "Main.cpp");
        EXPECT_TRUE(UserSelectTreeItem(page.Handle(), Page::kTree, file));
        EXPECT_EQ(TextOf(page, Page::kFilePathEdit), dir_.Dir() + "ws/App/Main.cpp");
        EXPECT_TRUE(UserSelectTreeItem(page.Handle(), Page::kTree, roots[0]));
        EXPECT_EQ(TextOf(page, Page::kFilePathEdit), project);
    });
}

TEST_F(WorkspacePageTest, WithoutADatabaseTheTreeAndCountsStayEmpty) {
    store_.SetInt(options::Keys::kActiveOnly, 1);
    Page page(&store_, nullptr);
    Show({&page}, [&](ModalRequest&) {
        EXPECT_EQ(ItemOf<TreeView>(page, Page::kTree).GetCount(), 0);
        for (int id : {Page::kProjectCount, Page::kFileCount, Page::kFindingCount}) {
            EXPECT_EQ(TextOf(page, id), "");
        }
        EXPECT_EQ(ItemOf<Button>(page, Page::kActiveOnlyCheck).GetCheck(), BST_CHECKED);
    });
    EXPECT_EQ(store_.GetInt(options::Keys::kActiveOnly), 1);
}

TEST_F(WorkspacePageTest, AnEmptyDatabaseShowsZeroCounts) {
    auto empty = std::make_shared<engine::CKeywordDatabase>(std::vector<std::string>{},
                                                            std::vector<std::string>{"// NOTE: "});
    // Parsed as well, although there is nothing to read, so the page gets a database in the same
    // finished state as in the first test.
    ASSERT_EQ(empty->RunParse().Wait(kInfinite), kWaitObject0);
    Page page(&store_, empty);
    Show({&page}, [&](ModalRequest&) {
        EXPECT_EQ(ItemOf<TreeView>(page, Page::kTree).GetCount(), 0);
        // Unlike a missing database, an empty one has been counted, and the result is shown as 0.
        EXPECT_EQ(TextOf(page, Page::kProjectCount), "0");
        EXPECT_EQ(TextOf(page, Page::kFindingCount), "0");
    });
}

TEST(WorkspaceFileImage, AnyNameWithDotHIsAHeader) {
    EXPECT_EQ(WorkspaceFileImage("a.h"), 2);
    EXPECT_EQ(WorkspaceFileImage("a.hpp"), 2);
    // The test is for ".h" anywhere in the name, so the ".hxx" in the middle wins over the ending
    // ".cpp".
    EXPECT_EQ(WorkspaceFileImage("x.hxx.cpp"), 2);
    EXPECT_EQ(WorkspaceFileImage("a.cpp"), 1);
    // Case counts: ".H" is not taken for a header.
    EXPECT_EQ(WorkspaceFileImage("a.H"), 1);
}

}  // namespace
}  // namespace qm::options
