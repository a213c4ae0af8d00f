/*
 * Installs the built program in two ways and checks that each copy stands on its own. CPack makes
 * a Debian package that dpkg unpacks into a private root, and cmake --install fills a second
 * prefix; both lie under one TempDir. One loop then goes over both trees: files, run paths, man
 * page, completions, desktop entry and icon, and last a run of the installed program on its demo
 * with the loader's log switched on. The build folder must be built beforehand, and the package
 * and install steps are ASSERTs because the later checks need their results.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Besides being the tree installed from, this path is the text that must not turn up in the
// installed run paths or in the loader's log.
const std::string kBuild = QM_BUILD_DIR_FOR_TEST;
const std::string kSource = QM_SOURCE_DIR_FOR_TEST;

// The redirection binds to the last command of the string alone: in "a; b" or "a | b" the standard
// error of a is not captured.
qm::test::ShellRun Shell(const std::string& command) {
    return qm::test::RunShell(command + " 2>&1");
}

using qm::test::ReadBytes;

// A program ended by a signal has no exit code and counts as failed, which is why WIFEXITED is
// asked first.
bool Succeeded(const qm::test::ShellRun& run) {
    return WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0;
}

// The width and height a PNG file's header gives.
std::pair<int, int> PngSize(const std::string& png) {
    // Reads four bytes, highest first, as PNG stores numbers: 00 00 00 80 is 128. The casts matter
    // where char is signed, since 0x80 would otherwise count as -128.
    auto at = [&](std::size_t i) {
        return (static_cast<unsigned char>(png[i]) << 24) |
               (static_cast<unsigned char>(png[i + 1]) << 16) |
               (static_cast<unsigned char>(png[i + 2]) << 8) |
               static_cast<unsigned char>(png[i + 3]);
    };
    // 24 bytes reach just to the end of the height: 8 of signature, 4 of chunk length, 4 for
    // "IHDR", 4 of width and 4 of height. The length is tested first so that the reads at 16 and
    // 20 stay inside the string. Other data gives 0 by 0, which no expected size matches.
    if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        png.compare(12, 4, "IHDR") != 0) {
        return {0, 0};
    }
    return {at(16), at(20)};
}

TEST(Install, ThePackageAndThePrefixInstallAWorkingQuillmark) {
    qm::test::TempDir dir;
    const std::string tmp = dir.Dir();
    // The Debian package, built by CPack as make deb builds it, here.
    qm::test::ShellRun built =
        Shell("cpack -G DEB --config '" + kBuild + "/CPackConfig.cmake' -B '" + tmp + "packages'");
    ASSERT_TRUE(Succeeded(built)) << built.out;
    // The name is fixed to amd64, so the test needs a build for that architecture.
    const std::string deb = tmp + "packages/quillmark_" QM_VERSION_FOR_TEST "_amd64.deb";
    ASSERT_TRUE(fs::exists(deb)) << built.out;
    const qm::test::ShellRun depends = Shell("dpkg-deb -f '" + deb + "' Depends");
    // Parts of the names are enough, so a version in a package name or a version bound does not
    // matter.
    EXPECT_NE(depends.out.find("libc6"), std::string::npos) << depends.out;
    EXPECT_NE(depends.out.find("libgit2"), std::string::npos) << depends.out;

    // dpkg -i into a root of its own (with a database of its own, which
    // knows none of the libraries the package depends on).
    const std::string root = tmp + "root";
    fs::create_directories(root + "/var/lib/dpkg/info");
    fs::create_directories(root + "/var/lib/dpkg/updates");
    // Opening and closing the stream leaves an empty file, which dpkg reads as a database with no
    // packages.
    std::ofstream(root + "/var/lib/dpkg/status").close();
    // --force-not-root lets an ordinary user install, and --force-depends turns the dependencies
    // that the empty database cannot meet into warnings.
    const qm::test::ShellRun installed =
        Shell("dpkg --root='" + root + "' --force-not-root --force-depends --log=/dev/null -i '" +
              deb + "'");
    ASSERT_TRUE(Succeeded(installed)) << installed.out;
    // The install rules into another prefix, as make install PREFIX=... does.
    const qm::test::ShellRun prefixed =
        Shell("cmake --install '" + kBuild + "' --prefix '" + tmp + "opt/quillmark'");
    ASSERT_TRUE(Succeeded(prefixed)) << prefixed.out;

    struct Case {
        const char* name;
        std::string prefix;
    };
    const Case cases[] = {{"dpkg -i", root + "/usr"}, {"make install", tmp + "opt/quillmark"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path prefix = c.prefix;
        const fs::path programs = prefix / "libexec/quillmark";
        // The link has to be relative: an absolute /usr/libexec path would lead out of the
        // temporary root to the machine's own files.
        EXPECT_EQ(fs::read_symlink(prefix / "bin/quillmark"), "../libexec/quillmark/quillmark");
        for (const char* file : {"quillmark", "Quillmark.so", "libqm_platform_win.so",
                                 "libqm_platform_registry.so", "MSDEV.EXE"}) {
            EXPECT_TRUE(fs::is_regular_file(programs / file)) << file;
            // Each finds the others beside itself, never in the build folder.
            const qm::test::ShellRun paths =
                Shell("readelf -d '" + (programs / file).string() + "' | grep -E 'R(UN)?PATH'");
            // The loader replaces $ORIGIN with the folder of the object itself. The closing and
            // opening brackets in the match mean it is the whole run path, with no second folder
            // beside it.
            EXPECT_NE(paths.out.find("[$ORIGIN]"), std::string::npos) << file << paths.out;
            EXPECT_EQ(paths.out.find(kBuild), std::string::npos) << file << paths.out;
        }
        // The graphical program is asked for only when the build made one.
        if (fs::exists(kBuild + "/cli/quillmark-gui")) {
            EXPECT_TRUE(fs::is_regular_file(programs / "quillmark-gui"));
        }
        // The help beside the module, where the add-in looks for it.
        EXPECT_TRUE(fs::is_regular_file(programs / "Quillmark.chm/index.html"));
        EXPECT_TRUE(fs::is_regular_file(programs / "Quillmark.chm/quillhlp.txt"));
        EXPECT_EQ(ReadBytes(prefix / "share/man/man1/quillmark.1"),
                  ReadBytes(kBuild + "/docs/quillmark.1"));
        EXPECT_NE(ReadBytes(prefix / "share/bash-completion/completions/quillmark")
                      .find("complete -o filenames -F _quillmark quillmark"),
                  std::string::npos);
        // zsh's compinit looks for the #compdef tag on the first line, so the file has to start
        // with it.
        EXPECT_TRUE(ReadBytes(prefix / "share/zsh/vendor-completions/_quillmark")
                        .starts_with("#compdef quillmark\n"));
        const fs::path desktop = prefix / "share/applications/quillmark.desktop";
        const qm::test::ShellRun valid = Shell("desktop-file-validate '" + desktop.string() + "'");
        EXPECT_TRUE(Succeeded(valid)) << valid.out;
        // The newlines on both sides make this a whole line. An icon given by bare name is looked
        // up in the icon theme, which is why the hicolor file is checked next.
        EXPECT_NE(ReadBytes(desktop).find("\nIcon=quillmark\n"), std::string::npos);
        EXPECT_EQ(PngSize(ReadBytes(prefix / "share/icons/hicolor/128x128/apps/quillmark.png")),
                  std::make_pair(128, 128));

        // quillmark view on the installed demo, through the installed
        // module: every object of ours it loads is the installation's.
        const qm::test::ShellRun view =
            Shell("cd / && env -u QUILLMARK_MODULE QUILLMARK_REGISTRY='" + tmp +
                  "registry.reg' "
                  "LD_DEBUG=libs LD_DEBUG_OUTPUT='" +
                  tmp + "ld' '" + (prefix / "bin/quillmark").string() + "' view --quiet");
        ASSERT_TRUE(Succeeded(view)) << view.out;
        const std::string demo = (prefix / "share/quillmark/examples/demo").string();
        // The demo path lies under the prefix being tested, so a program that found another copy's
        // demo fails here.
        EXPECT_TRUE(view.out.starts_with("Quillmark " QM_VERSION_FOR_TEST ": findings of " + demo +
                                         "/demo.dsw\n"))
            << view.out;
        EXPECT_NE(view.out.find(demo + "/App/Main.cpp(5): // NOTE:  : the command line is ignored"),
                  std::string::npos)
            << view.out;
        // The lines for system libraries are filtered out. The logs are deleted at once so that
        // the second installation is not judged by the first one's.
        const qm::test::ShellRun loaded =
            Shell("cat '" + tmp +
                  "'ld.* | grep 'calling init: ' | grep -v ' /lib/\\| /usr/lib/'; "
                  "rm -f '" +
                  tmp + "'ld.*");
        // This also proves that the log was written; with an empty one the two checks below would
        // pass without meaning anything.
        EXPECT_NE(loaded.out.find("calling init: " + (programs / "Quillmark.so").string()),
                  std::string::npos)
            << loaded.out;
        EXPECT_EQ(loaded.out.find(kBuild), std::string::npos) << loaded.out;
        EXPECT_EQ(loaded.out.find(kSource + "/"), std::string::npos) << loaded.out;
        // The man page as man shows it.
        const qm::test::ShellRun man =
            Shell("LC_ALL=C man -l '" + (prefix / "share/man/man1/quillmark.1").string() + "'");
        EXPECT_NE(man.out.find("quillmark - list the marked lines"), std::string::npos) << man.out;
    }
}

}  // namespace
