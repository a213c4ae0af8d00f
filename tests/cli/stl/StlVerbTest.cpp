/*
 * Runs the stl verb on the demo program, stopped in gdb at Inspect, and checks rows, copied text,
 * searches and failures. Walk covers the usual command line, while Run takes a whole one where the
 * order or absence of arguments matters. The exit codes tell failures apart: 1 for a program that
 * cannot be loaded, 2 for a bad command line, 3 for a breakpoint not reached, 4 for an expression
 * or kind that does not fit, and 5 for a search without a match.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "DemoValues.h"
#include "StlRunFixture.h"
#include "stlview/driver/DemoRows.h"
#include "stlview/driver/StlRows.h"
#include "support/FileBytes.h"

namespace qm::cli {
namespace {

class StlVerbTest : public StlRunFixture {
protected:
    // Stops the demo at Inspect and walks `name`, with `more` added after the usual arguments.
    Result Walk(const std::string& name, const std::vector<std::string>& more = {}) {
        return WalkIn(QM_STL_DEMO, "Inspect", name, more);
    }
};

using test::Elements;
using test::Texts;

TEST_F(StlVerbTest, EveryKindOfTheDemoIsWalkedThroughGdb) {
    // Pairs of a variable's name and the full text expected for it, so a variable added to that
    // table is tested here without further code.
    const auto cases = test::DemoVariableRows();
    for (const auto& [name, rows] : cases) {
        SCOPED_TRACE(name);
        Result result = Walk(name);
        EXPECT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(result.out, rows);
    }
}

TEST_F(StlVerbTest, TheKindNamedAndTheRangeAreUsed) {
    // --from is included and --to is not: 2 to 4 gives elements 2 and 3. The rows keep their index
    // in the container, which is why Elements starts numbering at 2.
    Result ranged = Walk("primes", {"--kind", "std::list", "--from", "2", "--to", "4"});
    EXPECT_EQ(ranged.code, 0) << ranged.err;
    EXPECT_EQ(ranged.out, Elements({"5", "7"}, 2));
    // A To of nine digits, as the viewer writes for a huge container.
    Result wide = Walk("primes", {"--kind", "std::list", "--from", "2", "--to", "123456789"});
    EXPECT_EQ(wide.code, 0) << wide.err;
    // rfind with position 0 can match at the very start only, so this tests for a prefix. Further
    // elements may follow, and a limit far beyond the end is no error.
    EXPECT_EQ(wide.out.rfind(Elements({"5", "7"}, 2), 0), 0u) << wide.out;

    // A kind that was named is binding: if it does not fit, the walk fails and does not fall back
    // to detecting one.
    Result wrongKind = Walk("primes", {"--kind", "std::vector"});
    EXPECT_EQ(wrongKind.code, 4);
    EXPECT_EQ(wrongKind.out, "");
    EXPECT_NE(wrongKind.err.find("no container kind fits primes as std::vector"), std::string::npos)
        << wrongKind.err;
}

TEST_F(StlVerbTest, CopyPrintsTheFindCopyTextAndFindPrintsTheMatch) {
    Result copied = Walk("squares", {"--copy"});
    EXPECT_EQ(copied.code, 0) << copied.err;
    // Key and value take a line each, ended by CR LF: 1 and 1, 2 and 4, 3 and 9, 4 and 16.
    EXPECT_EQ(copied.out, "1\r\n1\r\n2\r\n4\r\n3\r\n9\r\n4\r\n16\r\n");

    // The pattern needs a 1 followed by a digit, so the lines holding a single 1 do not match and
    // 16 is found. The match is printed with a plain newline, unlike the CR LF of the copied text.
    Result found = Walk("squares", {"--copy", "--find", "1[0-9]", "--regexp"});
    EXPECT_EQ(found.code, 0) << found.err;
    EXPECT_EQ(found.out, "16\n");

    Result xml = Walk("markup", {"--copy", "--xml"});
    EXPECT_EQ(xml.code, 0) << xml.err;
    EXPECT_EQ(xml.out,
              "<shelf>\r\n  <book>\r\n    Dune\r\n  </book>\r\n  <book>\r\n    Emma\r\n"
              "  </book>\r\n</shelf>\r\n");

    Result missing = Walk("greeting", {"--copy", "--find", "absent"});
    EXPECT_EQ(missing.code, 5);
    EXPECT_NE(missing.err.find("Nothing found!"), std::string::npos) << missing.err;
}

TEST_F(StlVerbTest, ASettingsFileThatDoesNotParseIsWarnedAboutAndLeftAlone) {
    // Run passes this same path as --registry, so the verb meets the bad file as its settings.
    dir_.Write("registry.reg", "not a registry\n");
    Result result = Walk("primes");
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, Elements(Texts(demo::kPrimes)));
    EXPECT_NE(result.err.find("warning: " + dir_.Dir() +
                              "registry.reg:1: the file does not start with REGEDIT4"),
              std::string::npos)
        << result.err;
    // The defaults must not be written over a file that could not be understood.
    EXPECT_EQ(test::ReadBytes(dir_.Dir() + "registry.reg"), "not a registry\n");
}

TEST_F(StlVerbTest, FailuresAreReportedWithTheirOwnExitCodes) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
        const char* message;
    };
    // Options may come before or after the program; words after the program, such as skip, are its
    // own arguments. 4294967296 is one more than the largest 32-bit count, and the lone
    // parenthesis opens a group that is not closed.
    const Case cases[] = {
        {"unknown expression",
         {QM_STL_DEMO, "--break", "Inspect", "--expr", "no_such_variable"},
         4,
         "gdb does not know the expression no_such_variable"},
        {"breakpoint never reached",
         {"--break", "Inspect", "--expr", "primes", QM_STL_DEMO, "skip"},
         3,
         "did not stop at Inspect"},
        {"no such program",
         {"/nonexistent/program", "--break", "Inspect", "--expr", "primes"},
         1,
         "gdb cannot load /nonexistent/program"},
        {"no expression", {QM_STL_DEMO, "--break", "Inspect"}, 2, "--expr NAME is needed"},
        {"argument with a blank",
         {"--break", "Inspect", "--expr", "primes", QM_STL_DEMO, "two words"},
         2,
         "may hold no blanks"},
        {"unknown kind",
         {QM_STL_DEMO, "--break", "Inspect", "--expr", "primes", "--kind", "std::deque"},
         2,
         "unknown kind"},
        {"a range past a 32-bit count",
         {QM_STL_DEMO, "--break", "Inspect", "--expr", "primes", "--to", "4294967296"},
         2,
         "--from and --to take a count of at most 4294967295"},
        {"regular expression that does not compile",
         {QM_STL_DEMO, "--break", "Inspect", "--expr", "primes", "--copy", "--find", "(",
          "--regexp"},
         2,
         "Wrong RegExp expression!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result result = Run(c.args);
        EXPECT_EQ(result.code, c.code);
        // No failure may leave partial rows on standard output, where a script could take them for
        // a result.
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

TEST_F(StlVerbTest, HelpDescribesTheVerb) {
    Result help = Run({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("usage: quillmark stl PROGRAM"), std::string::npos);
}

}  // namespace
}  // namespace qm::cli
