/*
 * Runs the options verb, which prints the add-in's option pages as text, on in-memory streams. Run
 * returns the exit code and both outputs, and Setting asks the settings command what a run left in
 * the same registry file. One test reads the whole sheet on a first run and then runs again to see
 * that nothing is registered twice; the other picks single pages and checks the refusals.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/options/OptionsVerb.h"
#include "cli/settings/SettingsCommand.h"
#include "support/TempDir.h"

namespace qm::cli {
namespace {

// The verb on a fresh settings file of its own and a small workspace.
class OptionsVerbTest : public ::testing::Test {
protected:
    struct Result {
        int code;
        std::string out;
        std::string err;
    };
    // The counts expected on the Workspace page come from here: two SOURCE lines make 2 files, and
    // the two NOTE comments in main.cpp, with none in main.h, make 2 keywords.
    void SetUp() override {
        dir_.Write("ws/app.dsp", "SOURCE=.\\main.cpp\nSOURCE=.\\main.h\n");
        dir_.Write("ws/main.cpp", "// NOTE: one\nint x; // NOTE: two\n");
        dir_.Write("ws/main.h", "int h;\n");
    }
    std::string File() const { return dir_.Dir() + "fresh/registry.reg"; }
    std::string Workspace() const { return dir_.Dir() + "ws/app.dsp"; }
    Result Run(std::vector<std::string> args) const {
        // Appended at the end, so the words of a test keep their places from the front.
        args.insert(args.end(), {"--registry", File()});
        std::ostringstream out;
        std::ostringstream err;
        int code = RunOptionsVerb(args, QM_CLI_BINARY, out, err);
        return {code, out.str(), err.str()};
    }
    // The exit code is dropped; a caller compares the printed value, its newline included.
    std::string Setting(const std::string& key) const {
        std::ostringstream out;
        std::ostringstream err;
        RunSettingsCommand({"get", key, "--registry", File()}, out, err);
        return out.str();
    }
    // A missing part is reported with the full text, and the test goes on with npos as the
    // position.
    static std::size_t Find(const std::string& text, const std::string& part) {
        std::size_t at = text.find(part);
        EXPECT_NE(at, std::string::npos) << "no \"" << part << "\" in:\n" << text;
        return at;
    }
    test::TempDir dir_;
};

TEST_F(OptionsVerbTest, OnAFreshMachineItPrintsTheSevenPagesAndClosesWithOk) {
    Result result = Run({Workspace()});
    ASSERT_EQ(result.code, 0) << result.err;
    // rfind from position 0 can match only at the start, so this asks whether the output begins
    // with the line.
    EXPECT_EQ(result.out.rfind("Add-on options dialog...\n", 0), 0u);
    std::size_t at = 0;
    for (const char* page :
         {"== Workspace ==", "== Quill Keywords ==", "== Sorting ==", "== STL Debug ==",
          "== Updates ==", "== Bug Report ==", "== About =="}) {
        // Each title has to come after the one before, which checks the order as well as the
        // presence. The first can be compared with 0 because the heading line stands before it. A
        // missing title gives npos, which passes this comparison but makes the next one fail.
        std::size_t next = Find(result.out, page);
        EXPECT_GT(next, at) << page;
        at = next;
    }
    // Several of these pieces run over line ends, so they also fix which lines follow each other.
    for (const char* shown : {
             "    app.dsp\n      main.cpp\n      main.h\n",
             "Projects in workspace:  1\nFiles in Project:  2\nFound Keywords in project:  2\n",
             "[ ] Parse Only Active Project\n",
             "Keywords list:\n  * // NOTE: \nKeyword:\n[// NOTE: ]\n",
             "  | Carefully read notes about code\n",
             "<Add>  <Delete>  <Apply> (disabled)\n",
             "Timeout value of parser thread:  [10000]\nShow thread timeout value:  [20000]\n",
             "< > >\n< >> >\n< < >\n< << >\n",
             "Max size of expand container:  [400]\n",
             "[ ] Use Proxy\nProxy: (disabled)  [] (disabled)  Port: (disabled)  [] (disabled)\n",
             "  | Installed in system add-on's : Quillmark; \n",
             "Current add-on version:  version 1.2.3.0\n",
         }) {
        Find(result.out, shown);
    }
    // The notice goes to standard error, so standard output holds the sheet alone.
    EXPECT_NE(result.err.find("registered Quillmark.DSAddIn.1"), std::string::npos) << result.err;
    // OK: the Sorting page stored its columns.
    EXPECT_EQ(Setting("sorting_optdlg\\sort1"), "file name\n");
    // Registered once: a second run loads it without registering.
    Result again = Run({Workspace(), "--page", "about"});
    EXPECT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(again.err, "");
}

TEST_F(OptionsVerbTest, OnePageByNameAndTheRefusals) {
    // The title's capital letter is accepted here, while the names below are lower case and partly
    // shortened, such as "bug" for Bug Report.
    Result sorting = Run({Workspace(), "--page", "Sorting"});
    ASSERT_EQ(sorting.code, 0) << sorting.err;
    EXPECT_NE(sorting.out.find("== Sorting =="), std::string::npos);
    EXPECT_EQ(sorting.out.find("== Workspace =="), std::string::npos);
    EXPECT_EQ(sorting.out.find("== About =="), std::string::npos);
    for (const char* name : {"stl-debug", "bug", "keywords"}) {
        Result one = Run({Workspace(), "--page", name});
        EXPECT_EQ(one.code, 0) << name;
        // A title such as "== Bug Report ==" has four equals signs, so exactly four means one page
        // was printed and no more.
        EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '='), 4) << name << "\n" << one.out;
    }
    Result unknown = Run({Workspace(), "--page", "colours"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.err.find("no page \"colours\""), std::string::npos);
    EXPECT_EQ(unknown.out, "");  // refused before the sheet is shown
    EXPECT_EQ(Run({Workspace(), "extra"}).code, 2);
    // Run appends --registry, so --page is followed by another option here and not by the end of
    // the arguments.
    EXPECT_EQ(Run({Workspace(), "--page"}).code, 2);
    // A workspace that is not there is a failure of the run, with code 1, not a usage error with
    // code 2.
    Result missing = Run({dir_.Dir() + "none.dsw"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("none.dsw"), std::string::npos);
}

}  // namespace
}  // namespace qm::cli
