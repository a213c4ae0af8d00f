// `quillmark view --format sarif`, checked by Microsoft's SARIF multitool
// (installed into build/tools by scripts/install-deps.sh) and read back
// with node's JSON parser.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/view/ViewVerb.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace qm::cli {
namespace {

// The validator's path is fixed under the source folder, so the test does not depend on what is on
// the PATH.
const std::string kMultitool =
    std::string(QM_SOURCE_DIR_FOR_TEST) + "/build/tools/node_modules/.bin/sarif-multitool";

// Each result as "ruleId|uriBaseId|uri|startLine|project|message", after a
// line per rule "rule ruleId|keyword", and the run's tool first.
constexpr char kFlatten[] = R"js(
const log = JSON.parse(require('fs').readFileSync(process.argv[2], 'utf8'));
const run = log.runs[0];
const d = run.tool.driver;
console.log(`${log.version} ${log.runs.length} ${d.name} ${d.version}`);
console.log(`root ${run.originalUriBaseIds['%SRCROOT%'].uri}`);
for (const r of d.rules) console.log(`rule ${r.id}|${r.properties.keyword}`);
for (const r of run.results) {
  const l = r.locations[0].physicalLocation;
  if (d.rules[r.ruleIndex].id !== r.ruleId) throw new Error('ruleIndex');
  console.log([r.ruleId, l.artifactLocation.uriBaseId, l.artifactLocation.uri,
               l.region.startLine, r.properties.project, r.message.text].join('|'));
}
)js";

// Holds a workspace, a file outside its folder and a plain folder tree in a temporary directory.
// Sarif runs the verb in this process and saves its document there; Flattened turns a saved
// document into lines that can be compared.
class ViewSarifTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry_ = dir_.Dir() + "registry.reg";
        // The second project lies beside the workspace's folder, so its file has no path below the
        // root and must be given by a full file URI.
        dir_.Write("ws/ws.dsw",
                   "Project: \"App\"=.\\App\\App.dsp - Package Owner=<4>\r\n"
                   "Project: \"Out\"=..\\outside\\Out.dsp - Package Owner=<4>\r\n");
        // The entry with a space in its path is quoted. The two bytes C3 A9 are one UTF-8 letter
        // and have to appear in the URI as %C3%A9.
        dir_.Write("ws/App/App.dsp",
                   "SOURCE=.\\Main.cpp\r\nSOURCE=\".\\Str Util\\caf\xC3\xA9.h\"\r\n");
        dir_.Write("ws/App/Main.cpp",
                   "// NOTE: first\n// continued here\nint x;\n// TODO: say \"hi\"\x01\\ now\n");
        dir_.Write("ws/App/Str Util/caf\xC3\xA9.h", "// NOTE: in a spaced folder (100%)\n");
        dir_.Write("outside/Out.dsp", "SOURCE=.\\o.c\r\n");
        dir_.Write("outside/o.c", "// NOTE: outside the workspace's folder\n");
        dir_.Write("tree/a/x.cpp", "// NOTE: in a folder\n");
    }

    // The document of `args`, written to `name` in the temp folder.
    std::string Sarif(std::vector<std::string> args, const std::string& name) {
        // The options go in front, so a case's own arguments, with the path at their end, follow
        // unchanged.
        args.insert(args.begin(), {"--registry", registry_, "--format", "sarif"});
        std::ostringstream out;
        std::ostringstream err;
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_EQ(RunViewVerb(args, QM_ADDIN_MODULE, out, err, false), 0) << err.str();
        dir_.Write(name, out.str());
        return dir_.Dir() + name;
    }

    std::vector<std::string> Flattened(const std::string& file) {
        dir_.Write("flatten.js", kFlatten);
        // The script throws when a result's ruleIndex points at another rule. Joining the error
        // stream puts that message into the failure text.
        const test::ShellRun run =
            test::RunShell("node '" + dir_.Dir() + "flatten.js' '" + file + "' 2>&1");
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.out;
        std::vector<std::string> lines;
        std::istringstream in(run.out);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    test::TempDir dir_;
    std::string registry_;
};

TEST_F(ViewSarifTest, TheDocumentIsValidSarifWithAResultPerFinding) {
    ASSERT_TRUE(std::filesystem::exists(kMultitool))
        << "the SARIF multitool is not installed at " << kMultitool
        << ": scripts/install-deps.sh (make deps) installs @microsoft/sarif-multitool from the "
           "npm registry; it could not be had";
    const std::string ws = dir_.Dir() + "ws";
    const std::string version = QM_VERSION_FOR_TEST;
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> expected;
    };
    // A rule's id is its keyword without the space at the end. Each line end in a comment becomes
    // one space, so "// NOTE: first" and "// continued here" give "// NOTE: first continued here "
    // with a space last. The file outside has no uriBaseId, which prints as an empty field. A
    // keyword that finds nothing is still listed as a rule, as the HACK case shows.
    const Case cases[] = {
        {"a workspace, two keywords, continuation lines, escapes, a file outside",
         {"--keyword", "// NOTE: ", "--keyword", "// TODO: ", ws + "/ws.dsw"},
         {"2.1.0 1 Quillmark " + version, "root file://" + ws + "/",
          "rule // NOTE:|// NOTE: ", "rule // TODO:|// TODO: ",
          // In path order: the folder outside first.
          "// NOTE:||file://" + dir_.Dir() +
              "outside/o.c|1|Out|// NOTE: outside the workspace's "
              "folder ",
          "// NOTE:|%SRCROOT%|App/Main.cpp|1|App|// NOTE: first continued here ",
          "// TODO:|%SRCROOT%|App/Main.cpp|4|App|// TODO: say \"hi\"\x01\\ now ",
          "// NOTE:|%SRCROOT%|App/Str%20Util/caf%C3%A9.h|1|App|// NOTE: in a spaced folder "
          "(100%) "}},
        {"a folder",
         {dir_.Dir() + "tree"},
         {"2.1.0 1 Quillmark " + version, "root file://" + dir_.Dir() + "tree/",
          "rule // NOTE:|// NOTE: ", "// NOTE:|%SRCROOT%|a/x.cpp|1|a|// NOTE: in a folder "}},
        {"nothing found",
         {"--keyword", "HACK", dir_.Dir() + "tree"},
         {"2.1.0 1 Quillmark " + version, "root file://" + dir_.Dir() + "tree/", "rule HACK|HACK"}},
    };
    std::string files;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter keeps the file names apart, as all the documents are validated together
        // afterwards; by then it equals their number.
        const std::string file = Sarif(c.args, "case" + std::to_string(n++) + ".sarif");
        EXPECT_EQ(Flattened(file), c.expected);
        files += " '" + file + "'";
    }
    // A document that breaks the schema proves the validator is heard.
    dir_.Write("broken.sarif", "{\"version\": \"2.1.0\", \"runs\": [{\"tool\": {}}]}");
    // The tool object lacks the driver that SARIF requires. The invariant setting lets .NET start
    // without the ICU libraries.
    const test::ShellRun broken = test::RunShell(
        "DOTNET_SYSTEM_GLOBALIZATION_INVARIANT=1 '" + kMultitool + "' validate '" + dir_.Dir() +
        "broken.sarif' -o '" + dir_.Dir() + "broken-report.sarif' 2>&1");
    EXPECT_NE(broken.out.find(": error "), std::string::npos) << broken.out;

    const test::ShellRun run =
        test::RunShell("DOTNET_SYSTEM_GLOBALIZATION_INVARIANT=1 '" + kMultitool + "' validate" +
                       files + " -o '" + dir_.Dir() + "report.sarif' 2>&1");
    ASSERT_TRUE(WIFEXITED(run.status)) << run.out;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.out;
    // With three cases this looks for "3 files scanned": without it, a validator that read no file
    // would report no errors and pass.
    EXPECT_NE(run.out.find(std::to_string(n) + " files scanned"), std::string::npos) << run.out;
    // Neither errors nor warnings, in any of them.
    EXPECT_EQ(run.out.find(": error "), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(": warning "), std::string::npos) << run.out;
}

}  // namespace
}  // namespace qm::cli
