/*
 * Runs Code::Blocks with the Quillmark plugin and hands back its exit code, or only installs or
 * removes the plugin. The command line is parsed into options; except for a removal, the plugin's
 * files are then found and the add-in module registered before anything is installed. A run next
 * gets a configuration folder, and its options reach the child process as environment variables,
 * since Code::Blocks itself is given only its own switches. Each step that fails ends the verb
 * with a message or the failing step's exit code.
 */
#include "cli/codeblocks/CodeBlocksVerb.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "cli/CommandLine.h"
#include "cli/codeblocks/PluginFolder.h"
#include "cli/module/ModuleVerb.h"

namespace qm::cli {

namespace fs = std::filesystem;

namespace {

constexpr int kExitError = 1;
constexpr int kExitUsage = 2;

constexpr char kUsage[] = R"(usage: quillmark codeblocks [WORKSPACE] [options]
       quillmark codeblocks --install | --uninstall [--registry FILE]

Starts Code::Blocks with the Quillmark add-in loaded: the add-in module is
registered (as quillmark register does), the Code::Blocks plugin that hosts
it is put into a Code::Blocks configuration folder of this run's own (a
temporary one, removed when Code::Blocks ends; --config keeps one), and
Code::Blocks opens WORKSPACE: a .dsw or .dsp through the plugin, which
writes nothing beside your sources (Code::Blocks' importer is not used), a
Code::Blocks .cbp or .workspace as Code::Blocks opens it; the add-in reads
a .cbp's own file list, or the .dsp beside it that it was imported from. The add-in's commands are the Quillmark
menu and toolbar; its findings go to the "Quillmark" log, where a double
click on a line opens the file at that line.

options:
  --install          put the plugin into your own Code::Blocks
                     ($XDG_DATA_HOME/codeblocks, ~/.local/share/codeblocks)
                     and register the add-in; starts nothing
  --uninstall        take the plugin out of your own Code::Blocks again
  --config DIR       the configuration folder to run with (seeded when new)
  --run STEPS        steps run once Code::Blocks is up, separated by ';':
                     a command (View[=ITEM], Reparse, Options, Tabify,
                     Untabify, STL), Open=N (double click on log line N),
                     Type=TEXT, Save, Keyword=TEXT and OK (on the option
                     sheet), Debug=PROGRAM@FILE:LINE (Code::Blocks'
                     debugger to a breakpoint), Viewer=NAME@FILE (the
                     container viewer's rows for NAME into FILE),
                     ViewerWindow=NAME and CloseViewer (the viewer as
                     its window), Log (the Quillmark log to the front),
                     Events (the add-ins' events into the journal), New
                     (an empty editor), Build, Shot=FILE (a PNG)
  --quit-after       close Code::Blocks (as File > Quit) after the steps
  --pane-file FILE   the Quillmark log's lines, written after every step
  --journal FILE     what the plugin did, a line each (loaded, ready, ...)
  --registry FILE    the settings (registry) file to register and read
  -h, --help         show this text

exit codes: Code::Blocks' own (0 after a clean close), 1 it cannot be
started or the plugin installed, 2 bad command line.
)";

// An empty optional means the option was not given, which Parse keeps apart from an option given
// with an empty value.
struct Options {
    std::optional<std::string> workspace;
    std::optional<std::string> config;
    std::optional<std::string> run;
    std::optional<std::string> paneFile;
    std::optional<std::string> journal;
    std::optional<std::string> registry;
    bool install = false;
    bool uninstall = false;
    bool quitAfter = false;
};

// Fills `options` as it goes, so after an error it may be half filled and must not be used.
Status Parse(const std::vector<std::string>& args, Options& options) {
    CommandLine line(args);
    options.install = line.Flag("--install");
    options.uninstall = line.Flag("--uninstall");
    options.quitAfter = line.Flag("--quit-after");
    for (auto [name, slot] :
         {std::pair{"--config", &options.config}, std::pair{"--run", &options.run},
          std::pair{"--pane-file", &options.paneFile}, std::pair{"--journal", &options.journal},
          std::pair{"--registry", &options.registry}}) {
        StatusOr<std::optional<std::string>> value = line.Value(name);
        if (!value) {
            return value.status();
        }
        // An absent option passes and leaves its slot unset; one given as an empty string is
        // refused here, so later code can take a set option as non-empty.
        if (*value && (*value)->empty()) {
            return Status::Error(std::string(name) + " needs a value");
        }
        *slot = *value;
    }
    StatusOr<std::vector<std::string>> rest = line.Positional();
    if (!rest) {
        return rest.status();
    }
    if (rest->size() > 1) {
        return Status::Error("unexpected argument " + (*rest)[1]);
    }
    if (!rest->empty()) {
        options.workspace = rest->front();
    }
    if (options.install && options.uninstall) {
        return Status::Error("--install and --uninstall exclude each other");
    }
    // --registry is not in this list because --install registers the module and uses that file.
    if ((options.install || options.uninstall) &&
        (options.workspace || options.config || options.run || options.quitAfter ||
         options.paneFile || options.journal)) {
        return Status::Error(
            "--install and --uninstall start nothing: no workspace or run options");
    }
    return {};
}

// The folder of the quillmark program `program` names (the kernel knows
// where it is when it was found on PATH).
fs::path ProgramFolder(const std::string& program) {
    // A name with a slash, such as ./bin/quillmark, is resolved through its symbolic links; a bare
    // quillmark, or a path that does not resolve, falls to /proc/self/exe. The second call resets
    // `ec`, and if it fails too the result is an empty path.
    std::error_code ec;
    fs::path self;
    if (program.find('/') != std::string::npos) {
        self = fs::canonical(program, ec);
    }
    if (self.empty() || ec) {
        self = fs::canonical("/proc/self/exe", ec);
    }
    return self.parent_path();
}

// An absolute path, so Code::Blocks' own working folder does not matter.
std::string Absolute(const std::string& path) {
    // The path need not exist and symbolic links stay as they are: from /work/src, ../a.dsw
    // becomes /work/a.dsw. When the working folder cannot be had, the path is returned as given.
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

// A variable that is set but empty counts as unset. The bare default name is looked up on PATH by
// execvp.
std::string CodeBlocksProgram() {
    const char* given = std::getenv("QUILLMARK_CODEBLOCKS");
    return given != nullptr && *given != '\0' ? given : "codeblocks";
}

// Runs Code::Blocks and waits for it: its exit code, or -1 with errno's
// text in `error` when it could not be started.
int RunAndWait(const std::vector<std::string>& line,
               const std::vector<std::pair<std::string, std::string>>& environment,
               std::string& error) {
    // execvp takes writable strings, hence the copy. The pointers lead into `words`, which must
    // not be changed or go out of scope before the fork.
    std::vector<char*> argv;
    std::vector<std::string> words = line;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    // Close-on-exec is what makes this pipe a signal: a successful exec closes the child's write
    // end by itself, so the parent reads end of file, while a failed exec leaves it open for the
    // error number.
    int failed[2];
    if (::pipe2(failed, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return -1;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        error = std::strerror(errno);
        ::close(failed[0]);
        ::close(failed[1]);
        return -1;
    }
    if (child == 0) {
        ::close(failed[0]);
        for (const auto& [name, value] : environment) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        ::execvp(argv[0], argv.data());
        // Saved at once, because the write below may change errno.
        const int code = errno;
        // The parent learns why: the pipe closes on exec, else carries errno.
        [[maybe_unused]] ssize_t written = ::write(failed[1], &code, sizeof code);
        ::_exit(127);
    }
    ::close(failed[1]);
    int code = 0;
    // Blocks until the child has either started the program or failed to. The parent's own write
    // end has to be closed before this, or end of file would never come.
    const ssize_t got = ::read(failed[0], &code, sizeof code);
    ::close(failed[0]);
    int status = 0;
    // Waited for even when exec failed, so the child leaves no zombie; a signal that interrupts
    // the wait just starts it again.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A whole int arrived, so exec failed: with no such program the error reads "codeblocks: No
    // such file or directory". After a successful exec the read gives 0 bytes and this is skipped.
    if (got == static_cast<ssize_t>(sizeof code)) {
        error = line.front() + ": " + std::strerror(code);
        return -1;
    }
    // Death by a signal has no exit code, so it also returns -1 and the verb ends with exit code
    // 1.
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    error = line.front() + " ended by signal " + std::to_string(WTERMSIG(status));
    return -1;
}

// A folder of the run's own, removed with the object.
class RunFolder {
public:
    // mkdtemp replaces the X's in `pattern` in place and creates the folder. On failure the path
    // stays empty, which the caller tests and the destructor takes as nothing to remove.
    RunFolder() {
        std::error_code ec;
        std::string pattern =
            (fs::temp_directory_path(ec) / "quillmark-codeblocks-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~RunFolder() {
        std::error_code ec;
        if (!path_.empty()) {
            fs::remove_all(path_, ec);
        }
    }
    // A copy would remove the same folder a second time, possibly while the other object still
    // uses it.
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

}  // namespace

int RunCodeBlocksVerb(const std::vector<std::string>& args, const std::string& program,
                      std::ostream& out, std::ostream& err) {
    constexpr char kName[] = "quillmark codeblocks: ";
    // Looked for before Parse, so --help prints the usage and returns 0 even beside arguments that
    // Parse would refuse.
    CommandLine help(args);
    if (help.Flag("--help") || help.Flag("-h")) {
        out << kUsage;
        return 0;
    }
    Options options;
    if (Status parsed = Parse(args, options); !parsed) {
        err << kName << parsed.Message() << "\n" << kUsage;
        return kExitUsage;
    }
    // Handled before the plugin's files are looked up, so a removal works when they are gone. It
    // does not touch the module's registration, and finding nothing to remove still returns 0.
    if (options.uninstall) {
        StatusOr<bool> removed = CodeBlocksFolder::Users().Uninstall();
        if (!removed) {
            err << kName << removed.status().Message() << "\n";
            return kExitError;
        }
        out << (*removed ? "removed the Quillmark plugin from "
                         : "the Quillmark plugin was not installed in ")
            << CodeBlocksFolder::Users().plugins.string() << "\n";
        return 0;
    }
    StatusOr<PluginFiles> files = PluginFiles::In(ProgramFolder(program));
    if (!files) {
        err << kName << files.status().Message() << "\n";
        return kExitError;
    }
    std::vector<std::string> registerArgs;
    if (options.registry) {
        // Made absolute the same way as QUILLMARK_REGISTRY below, so registration and the running
        // add-in name the same file.
        registerArgs = {"--registry", Absolute(*options.registry)};
    }
    // Comes before both the install and the run; a failure's exit code is passed on unchanged.
    if (const int registered = RunModuleVerb("register", registerArgs, program, out, err);
        registered != 0) {
        return registered;
    }
    if (options.install) {
        const CodeBlocksFolder users = CodeBlocksFolder::Users();
        // The user's own configuration is never seeded: it is theirs.
        if (Status installed = users.Install(*files, false); !installed) {
            err << kName << installed.Message() << "\n";
            return kExitError;
        }
        out << "installed the Quillmark plugin in " << users.plugins.string()
            << "; start Code::Blocks as usual\n";
        return 0;
    }

    // Checked only after --install has returned, so installing needs no display.
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        err << kName << "no display (DISPLAY is not set)\n";
        return kExitError;
    }
    // Lives until the verb returns, so the folder is removed only after RunAndWait has seen
    // Code::Blocks end. A folder given with --config is never handed to this object and stays.
    RunFolder temporary;
    fs::path folder;
    if (options.config) {
        folder = Absolute(*options.config);
    } else if (!temporary.Path().empty()) {
        folder = temporary.Path();
    } else {
        err << kName << "cannot make a configuration folder for the run\n";
        return kExitError;
    }
    if (Status installed = CodeBlocksFolder::UserData(folder).Install(*files, true); !installed) {
        err << kName << installed.Message() << "\n";
        return kExitError;
    }
    std::vector<std::pair<std::string, std::string>> environment;
    if (options.registry) {
        environment.emplace_back("QUILLMARK_REGISTRY", Absolute(*options.registry));
    }
    // This variable and those after it are set on every run, whether or not their option was
    // given, and replace what the child inherits, so values left in the caller's environment do
    // not steer the run. QUILLMARK_REGISTRY is different: without --registry an inherited value
    // stays in force.
    environment.emplace_back("QUILLMARK_CB_WORKSPACE",
                             options.workspace ? Absolute(*options.workspace) : "");
    environment.emplace_back("QUILLMARK_CB_RUN", options.run.value_or(""));
    environment.emplace_back("QUILLMARK_CB_QUIT_AFTER", options.quitAfter ? "1" : "");
    environment.emplace_back("QUILLMARK_CB_PANE_FILE",
                             options.paneFile ? Absolute(*options.paneFile) : "");
    environment.emplace_back("QUILLMARK_CB_JOURNAL",
                             options.journal ? Absolute(*options.journal) : "");
    // Sends out the text written so far, such as registration messages, before Code::Blocks can
    // write to the same terminal.
    out.flush();
    err.flush();
    std::string error;
    // The last two switches keep the run in a process of its own even when another Code::Blocks is
    // open, so the wait lasts as long as this window does.
    const int code = RunAndWait({CodeBlocksProgram(), "--user-data-dir=" + folder.string(),
                                 "--no-splash-screen", "--multiple-instance", "--no-ipc"},
                                environment, error);
    if (code < 0) {
        err << kName << "cannot run Code::Blocks: " << error << "\n";
        return kExitError;
    }
    return code;
}

}  // namespace qm::cli
