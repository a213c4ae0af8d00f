/*
 * Checks how ApplicationOutput adapts to the application it prints to. One fake implements the
 * plain interface and records UTF-16 lines; the other also takes blocks of lines and can be told
 * to refuse them. The tests print through the adapter and compare what the fakes recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/view/ApplicationOutput.h"
#include "host/api/BlockPrintingApplication.h"

namespace qm::addin {
namespace {

// The IDE's own application object: lines one by one, in UTF-16.
class LineApplication : public host::IApplication {
public:
    host::HRESULT PrintToOutputWindow(std::u16string_view text) override {
        lines.emplace_back(text);
        return platform::S_OK;
    }
    std::vector<std::u16string> lines;
};

// Takes blocks; answers `result` for each.
class BlockApplication : public host::BlockPrintingApplication {
public:
    // Counted so a test can prove that blocks were not sent as single lines instead.
    host::HRESULT PrintToOutputWindow(std::u16string_view) override {
        ++singleLines;
        return platform::S_OK;
    }
    host::HRESULT PrintLinesToOutputWindow(std::string_view lines) override {
        blocks.emplace_back(lines);
        return result;
    }
    // Changed by a test between two calls to make the next block fail.
    host::HRESULT result = platform::S_OK;
    std::vector<std::string> blocks;
    int singleLines = 0;
};

TEST(ApplicationOutput, AnApplicationWithoutBlocksGetsEachLineInUtf16) {
    auto application = std::make_shared<LineApplication>();
    ApplicationOutput output(application);
    EXPECT_FALSE(output.TakesBlocks());
    output.PrintLine("a.cpp(1): K : caf\xC3\xA9");
    // A byte that starts no UTF-8 sequence is a legacy Windows-1252 one.
    output.PrintLine("b.cpp(2): K : caf\xE9");
    // Both spellings give U+00E9: the bytes C3 A9 decode to it as UTF-8, and a lone E9 is that
    // letter in Windows-1252.
    EXPECT_EQ(application->lines, (std::vector<std::u16string>{u"a.cpp(1): K : caf\u00E9",
                                                               u"b.cpp(2): K : caf\u00E9"}));
}

TEST(ApplicationOutput, AnApplicationThatTakesBlocksGetsThemUnchangedAndCanRefuseThem) {
    auto application = std::make_shared<BlockApplication>();
    ApplicationOutput output(application);
    EXPECT_TRUE(output.TakesBlocks());
    EXPECT_TRUE(output.PrintLines("one\ntwo\n"));
    application->result = platform::E_FAIL;
    // The refused block still reached the application and is recorded; the failure comes back as
    // false, with no retry line by line.
    EXPECT_FALSE(output.PrintLines("three\n"));
    EXPECT_EQ(application->blocks, (std::vector<std::string>{"one\ntwo\n", "three\n"}));
    EXPECT_EQ(application->singleLines, 0);
}

}  // namespace
}  // namespace qm::addin
