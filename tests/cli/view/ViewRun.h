#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/view/ViewVerb.h"
#include "support/TempDir.h"

// What the tests of quillmark view in this process share: a run of the
// verb on a registry file of the test's own, and the two-project workspace.
namespace qm::cli {

struct ViewResult {
    int code;
    std::string out;
    std::string err;
};

// A gate that holds nothing: the run takes the engine directly.
inline const engine::ParseGate kDirect = [](std::string_view, const std::stop_token&) {};

inline ViewResult RunView(const std::string& registry, std::vector<std::string> args,
                          const engine::ParseGate& gate = {},
                          const std::string& module = QM_ADDIN_MODULE) {
    args.insert(args.begin(), {"--registry", registry});
    std::ostringstream out;
    std::ostringstream err;
    int code = RunViewVerb(args, module, out, err, false, gate);
    return {code, out.str(), err.str()};
}

// ws.dsw of two projects, App (App/Main.cpp) and Lib (Lib/Lib.dsp and
// Lib/lib.cpp as given), with CR LF lines as the IDE writes them; the
// workspace's path.
inline std::string WriteAppAndLib(const test::TempDir& dir, std::string_view appMain,
                                  std::string_view libProject, std::string_view libSource) {
    dir.Write("ws.dsw",
              "Project: \"App\"=.\\App\\App.dsp - Package Owner=<4>\r\n"
              "Project: \"Lib\"=.\\Lib\\Lib.dsp - Package Owner=<4>\r\n");
    dir.Write("App/App.dsp", "SOURCE=.\\Main.cpp\r\n");
    dir.Write("App/Main.cpp", appMain);
    dir.Write("Lib/Lib.dsp", libProject);
    dir.Write("Lib/lib.cpp", libSource);
    return dir.Dir() + "ws.dsw";
}

}  // namespace qm::cli
