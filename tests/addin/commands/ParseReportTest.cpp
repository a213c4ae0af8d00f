#include <algorithm>
#include <atomic>
#include <filesystem>

#include "CommandsFixture.h"
#include "host/api/IParseReport.h"

namespace qm::test {
namespace {

using namespace platform;
using host::standin::KeptParseReport;

// The stand-in IDE, counting the reports it is given.
class CountingIde : public host::standin::Application {
public:
    // Counts first, then forwards, so LastParseReport still returns what was told.
    HRESULT ParseEnded(const host::ParseOutcome& outcome) override {
        ++told;
        return Application::ParseEnded(outcome);
    }
    std::atomic<int> told{0};
};

// An IDE of the era: no IParseReport. The rest goes to the stand-in, and
// every request for the interface is counted.
class IdeWithoutReports : public host::IApplication {
public:
    explicit IdeWithoutReports(host::standin::Application& ide) : ide_(ide) {}
    // Only counts; the answer comes from the base class, whose interfaces do not change with the
    // count.
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (iid == host::IParseReport::kIid) {
            ++asked;
        }
        return IApplication::QueryInterface(iid, object);
    }
    HRESULT PrintToOutputWindow(std::u16string_view text) override {
        return ide_.PrintToOutputWindow(text);
    }
    HRESULT ExecuteCommand(std::u16string_view command) override {
        return ide_.ExecuteCommand(command);
    }
    HRESULT Projects(IDispatch** projects) override { return ide_.Projects(projects); }
    HRESULT ActiveProject(IDispatch** project) override { return ide_.ActiveProject(project); }
    int asked = 0;

private:
    host::standin::Application& ide_;
};

constexpr char kNote[] = "// NOTE: ";

class ParseReportTest : public CommandsFixture {
protected:
    ComPtr<host::standin::Application> MakeIde() override {
        // Made as the derived class so that counting_ can reach the counter; counting_ owns
        // nothing and is valid only while the IDE lives.
        auto ide = ComObject<host::IApplication>::Make<CountingIde>();
        counting_ = ide.Get();
        return ComPtr<host::standin::Application>(ide.Get());
    }
    void SetUp() override {
        CommandsFixture::SetUp();
        // c.cpp is listed and missing.
        OpenWorkspace({{"app", {{"a.cpp", "// NOTE: one\n"}, {"c.cpp", ""}}},
                       {"lib", {{"b.cpp", "// NOTE: two\n"}}}});
        // Must follow OpenWorkspace, which puts the file on disk: the project then lists a file
        // that cannot be opened.
        std::filesystem::remove(PathOf("app", "c.cpp"));
    }
    CountingIde* counting_ = nullptr;
};

TEST_F(ParseReportTest, AViewTellsTheIdeWhatItsParseMetOnceAParse) {
    EXPECT_FALSE(ide_->LastParseReport());
    ASSERT_EQ(View(), S_OK);
    EXPECT_EQ(Findings().size(), 2u);
    std::optional<KeptParseReport> report = ide_->LastParseReport();
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->complete);
    // a.cpp and b.cpp; the missing c.cpp counts as unreadable, not as scanned.
    EXPECT_EQ(report->scanned, 2u);
    ASSERT_EQ(report->unreadable.size(), 1u);
    EXPECT_EQ(report->unreadable[0].path, PathOf("app", "c.cpp"));
    EXPECT_EQ(report->unreadable[0].reason, "No such file or directory");
    EXPECT_EQ(counting_->told, 1);

    // A second View of the same parse lists it again and tells nothing.
    ASSERT_EQ(View(), S_OK);
    EXPECT_EQ(Findings().size(), 2u);
    EXPECT_EQ(counting_->told, 1);

    // A new parse is told of: the file is there now.
    dir_.Write("ws/app/c.cpp", "// NOTE: three\n");
    ASSERT_EQ(Commands().ReparseWorkspace(), S_OK);
    ASSERT_EQ(View(), S_OK);
    EXPECT_EQ(counting_->told, 2);
    report = ide_->LastParseReport();
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->complete);
    EXPECT_EQ(report->scanned, 3u);
    EXPECT_TRUE(report->unreadable.empty());
}

TEST_F(ParseReportTest, AParseTheWatchdogStopsIsToldOfAsStoppedWithNothingElse) {
    auto gate = std::make_shared<Gate>();
    GateParses(gate);
    // The parse time is far out of reach, so it is the show time of 1 that runs out while the gate
    // holds the parse.
    Commands().Settings().SetInt(options::Keys::kParseTime, 600000);
    Commands().Settings().SetInt(options::Keys::kShowTime, 1);
    ASSERT_EQ(View(), S_OK);
    EXPECT_TRUE(Findings().empty());
    EXPECT_FALSE(State().Database());  // stopped and discarded
    std::optional<KeptParseReport> report = ide_->LastParseReport();
    ASSERT_TRUE(report);
    EXPECT_FALSE(report->complete);
    // A stopped parse gives no partial results: even c.cpp, missing here too, is not named as
    // unreadable.
    EXPECT_EQ(report->scanned, 0u);
    EXPECT_TRUE(report->unreadable.empty());
    EXPECT_EQ(counting_->told, 1);
}

TEST_F(ParseReportTest, AnIdeWithoutTheInterfaceIsAskedOnceAndListsAsBefore) {
    // Declared before the commands object, so it is destroyed after it; the commands hold a
    // pointer to this local.
    IdeWithoutReports plain(*ide_);
    auto commands = ComObject<addin::ICommands>::Make<addin::Commands>();
    commands->AttachApplication(ComPtr<host::IApplication>(&plain));
    EXPECT_EQ(plain.asked, 1);
    choice_ = "Show &All...";
    // Two full parses, so an IDE asked once per parse instead of once per attachment would raise
    // the count above 1.
    for (int parse = 0; parse < 2; ++parse) {
        SCOPED_TRACE(parse);
        ASSERT_EQ(commands->ReparseWorkspace(), S_OK);
        ASSERT_EQ(commands->QuillmarkCommandMethod(), S_OK);
        // The fixture's View works on its own Commands, so the threads of this second object are
        // waited for by hand.
        ASSERT_TRUE(commands->View().WaitThread());
        commands->View().WaitThread().Wait(kInfinite);
        commands->View().WatchdogThread().Wait(kInfinite);
        EXPECT_EQ(commands->View().WaitThread().ExitCode(), 0u);
        const std::vector<std::string> pane = Pane();
        EXPECT_NE(
            std::find(pane.begin(), pane.end(), Line(PathOf("lib", "b.cpp"), 1, kNote, "two ")),
            pane.end());
    }
    EXPECT_EQ(plain.asked, 1);
    EXPECT_EQ(counting_->told, 0);  // the stand-in was not reached behind its back
    commands->DetachEvents();
    commands->View().Shutdown();
}

}  // namespace
}  // namespace qm::test
