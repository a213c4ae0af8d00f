/*
 * Runs the reparse, tabify and untabify verbs on a workspace in a temp folder, handing them the
 * path of the command line binary. Run supplies the workspace and a settings file to each call,
 * and the tests compare the exit code, the printed text and the bytes left on disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "cli/addin/AddInVerbs.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace qm::cli {
namespace {

struct Result {
    int code;
    std::string out;
    std::string err;
};

class AddInVerbsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.Write(
            "settings.reg",
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Penwright\\Quilldesk Add-in\\search]\n"
            "\"search1\"=\"// NOTE: \"\n");
        // The project says Util.H while the file is util.h; the expected output carries the name
        // on disk. One source is indented with spaces, one with a tab and one not at all, so each
        // verb finds something to change and something to leave alone.
        dir_.Write("ws/app/app.dsp", "SOURCE=.\\main.cpp\nSOURCE=.\\Util.H\nSOURCE=.\\plain.cpp\n");
        dir_.Write("ws/app/main.cpp",
                   "int main() {\n    // NOTE: check\n\n    // TODO: later\n}\n");
        dir_.Write("ws/app/util.h", "\t// NOTE: tabbed\r\n");
        dir_.Write("ws/app/plain.cpp", "int plain;\n");
        dir_.Write("ws/ws.dsw", "Project: \"app\"=.\\app\\app.dsp - Package Owner=<4>\n");
    }
    // Any verb other than reparse goes to RunTabifyVerb, which is told the name because it serves
    // both directions.
    Result Run(const std::string& verb, std::vector<std::string> args) {
        args.insert(args.begin(), {dir_.Dir() + "ws/ws.dsw", "--registry", Settings()});
        std::ostringstream out;
        std::ostringstream err;
        int code = verb == "reparse" ? RunReparseVerb(args, QM_CLI_BINARY, out, err)
                                     : RunTabifyVerb(verb, args, QM_CLI_BINARY, out, err);
        return {code, out.str(), err.str()};
    }
    std::string Settings() const { return dir_.Dir() + "settings.reg"; }
    std::string File(const std::string& name) const { return dir_.Dir() + "ws/app/" + name; }

    test::TempDir dir_;
};

TEST_F(AddInVerbsTest, ReparsePrintsTheMacroPaneThroughTheAddIn) {
    const std::string settings = test::ReadBytes(Settings());
    Result all = Run("reparse", {});
    EXPECT_EQ(all.code, 0) << all.err;
    EXPECT_EQ(all.out, "Quillmark Add-In 1.2.3: keywords found after Workspace parsing\n" +
                           File("main.cpp") + "(2): // NOTE:  : check \n" + File("util.h") +
                           "(1): // NOTE:  : tabbed \n");
    // A keyword that is not stored is offered for this run only.
    Result todo = Run("reparse", {"--keyword", "// TODO: "});
    EXPECT_EQ(todo.code, 0) << todo.err;
    EXPECT_EQ(todo.out, "Quillmark Add-In 1.2.3: keywords found after Workspace parsing\n" +
                            File("main.cpp") + "(4): // TODO:  : later \n");
    EXPECT_EQ(test::ReadBytes(Settings()), settings);  // the run used a copy
}

TEST_F(AddInVerbsTest, BadWorkspacesAndCommandLinesAreReported) {
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    // Both streams collect the output of several calls, so the texts are searched for and not
    // compared whole.
    std::ostringstream out;
    std::ostringstream err;
    // Unlike view, reparse insists on a workspace.
    EXPECT_EQ(RunReparseVerb({}, QM_CLI_BINARY, out, err), 2);
    EXPECT_EQ(RunTabifyVerb("tabify", {"a.dsw", "b.dsw"}, QM_CLI_BINARY, out, err), 2);
    EXPECT_EQ(RunReparseVerb({"--help"}, QM_CLI_BINARY, out, err), 0);
    EXPECT_NE(out.str().find("usage: quillmark reparse"), std::string::npos);
    EXPECT_EQ(RunReparseVerb({dir_.Dir() + "none.dsw", "--registry", Settings()}, QM_CLI_BINARY,
                             out, err),
              1);
    EXPECT_NE(err.str().find("cannot read workspace"), std::string::npos);
    // The workspace itself is readable here; an unknown project counts as a command line error,
    // hence 2 and not 1.
    EXPECT_EQ(Run("reparse", {"--active", "nobody"}).code, 2);
}

TEST_F(AddInVerbsTest, TabifyAndUntabifyChangeOnlyLeadingWhiteSpaceAndNameWhatTheySkip) {
    const std::string main = test::ReadBytes(File("main.cpp"));
    Result tabbed = Run("tabify", {});
    EXPECT_EQ(tabbed.code, 0) << tabbed.err;
    EXPECT_EQ(tabbed.out, File("main.cpp") + "\n");  // util.h has tabs already, plain none
    // Each run of four leading spaces has become one tab.
    EXPECT_EQ(test::ReadBytes(File("main.cpp")),
              "int main() {\n\t// NOTE: check\n\n\t// TODO: later\n}\n");
    Result spaced = Run("untabify", {});
    EXPECT_EQ(spaced.code, 0) << spaced.err;
    // util.h had its tab from the start, so this direction changes both files. main.cpp is back to
    // its first state, and util.h keeps its CRLF line end.
    EXPECT_EQ(spaced.out, File("main.cpp") + "\n" + File("util.h") + "\n");
    EXPECT_EQ(test::ReadBytes(File("main.cpp")), main);
    EXPECT_EQ(test::ReadBytes(File("util.h")), "    // NOTE: tabbed\r\n");

    ::chmod(File("main.cpp").c_str(), 0444);
    // main.cpp is read-only by now, and util.h is indented with spaces since the last step. The
    // file that cannot be written is named and makes the exit code 1, but the other one is still
    // converted.
    Result refused = Run("tabify", {});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.out, File("util.h") + "\n");
    EXPECT_NE(refused.err.find("skipped " + File("main.cpp") + ": cannot write"), std::string::npos)
        << refused.err;
    EXPECT_EQ(test::ReadBytes(File("main.cpp")), main);
}

}  // namespace
}  // namespace qm::cli
