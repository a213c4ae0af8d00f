
#include "CommandsFixture.h"
#include "host/api/IApplicationEvents.h"
#include "support/FileBytes.h"

namespace qm::test {
namespace {

using namespace platform;

class EventsTest : public CommandsFixture {
protected:
    void SetUp() override {
        CommandsFixture::SetUp();
        OpenWorkspace({{"app", {{"main.cpp", "// NOTE: old\n"}}},
                       {"lib", {{"lib.cpp", "// NOTE: lib old\n"}}}});
    }
    // Changes the file on disk behind the database's back, then saves it
    // in the IDE (unchanged there, so only the event is raised).
    void RewriteAndSave(const std::string& path, const std::string& content) {
        test::WriteBytes(path, content);
        auto document = ide_->DocumentList().OpenFile(path);
        // A failed ASSERT leaves only this helper; the calling test carries on with its next
        // statement.
        ASSERT_TRUE(document);
        EXPECT_EQ(ide_->ExecuteCommand(u"FileSave"), S_OK);
        ide_->ExecuteCommand(u"FileClose");
    }
    // Callers pass the text with a trailing space, as a listed finding ends in one: "// NOTE: new"
    // is expected as "new ".
    std::string MainLine(const std::string& text) const {
        return Line(PathOf("app", "main.cpp"), 1, "// NOTE: ", text);
    }
    std::string LibLine(const std::string& text) const {
        return Line(PathOf("lib", "lib.cpp"), 1, "// NOTE: ", text);
    }
};

TEST_F(EventsTest, SavingAFileOfTheActiveProjectReReadsIt) {
    EXPECT_EQ(View(), S_OK);
    // Taken before the save, so the comparison below can tell a re-scan inside the same database
    // from a fresh parse.
    auto database = State().Database();
    RewriteAndSave(PathOf("app", "main.cpp"), "// NOTE: new\n\n// NOTE: added\n");
    EXPECT_EQ(View(), S_OK);
    EXPECT_EQ(State().Database(), database);  // no reparse
    EXPECT_EQ(Findings(),
              (std::vector<std::string>{MainLine("new "),
                                        Line(PathOf("app", "main.cpp"), 3, "// NOTE: ", "added "),
                                        LibLine("lib old ")}));
}

TEST_F(EventsTest, SavingAFileOfAnotherProjectOrAnUnknownFileChangesNothing) {
    EXPECT_EQ(View(), S_OK);
    const std::vector<std::string> before = Findings();
    RewriteAndSave(PathOf("lib", "lib.cpp"), "// NOTE: lib new\n");
    // The header lies in the active project's folder but is not listed in the project, so location
    // alone must not get a file scanned.
    auto header = dir_.Write("ws/app/extra.h", "// NOTE: not listed\n");
    RewriteAndSave(header.string(), "// NOTE: still not listed\n");
    auto text = dir_.Write("ws/readme.txt", "// NOTE: text\n");
    RewriteAndSave(text.string(), "// NOTE: text\n");
    EXPECT_EQ(View(), S_OK);
    EXPECT_EQ(Findings(), before);
}

TEST_F(EventsTest, SavingBeforeAnyCommandDoesNothing) {
    RewriteAndSave(PathOf("app", "main.cpp"), "// NOTE: new\n");
    EXPECT_FALSE(State().Database());
    EXPECT_FALSE(State().ParseStarted());
    EXPECT_FALSE(State().ParseThread());
}

TEST_F(EventsTest, ClosingKeepsTheDatabaseOpeningOrCreatingDiscardsIt) {
    EXPECT_EQ(View(), S_OK);
    auto database = State().Database();
    ASSERT_TRUE(database);
    ide_->CloseWorkspace();
    EXPECT_EQ(State().Database(), database);
    EXPECT_TRUE(State().ParseStarted());

    OpenWorkspace({{"other", {{"o.cpp", "// NOTE: other\n"}}}});
    EXPECT_FALSE(State().Database());
    EXPECT_FALSE(State().ParseStarted());
    EXPECT_EQ(View(), S_OK);
    EXPECT_EQ(Findings(),
              std::vector<std::string>{Line(PathOf("other", "o.cpp"), 1, "// NOTE: ", "other ")});

    // The View above has filled the state again, so finding it empty afterwards is the work of
    // this event alone.
    ide_->Events().Fire<host::IApplicationEvents>(
        [](host::IApplicationEvents* sink) { sink->NewWorkspace(); });
    EXPECT_FALSE(State().Database());
    EXPECT_FALSE(State().ParseStarted());
}

}  // namespace
}  // namespace qm::test
