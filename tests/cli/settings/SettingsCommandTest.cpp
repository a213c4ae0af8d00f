/*
 * Runs the settings command's list, get, set and delete through the fixture's Run and checks exit
 * code, printed text, error text and the registry file left behind. Exit code 0 means done, 1 that
 * a well-formed request failed or was refused, and 2 that the command line itself was wrong. Run
 * works on the fixture's File() unless its second argument is false; then the environment decides
 * which file is used. Tests that change environment variables or file modes put them back at their
 * end, since the environment is shared by the whole process.
 */
#include <gmock/gmock.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

#include "CliFixture.h"
#include "platform/registry/Registry.h"

namespace qm::cli {
namespace {

using ::testing::HasSubstr;
using SettingsCommandTest = CliFixture;

TEST_F(SettingsCommandTest, ListWorksOnAFreshMachine) {
    ASSERT_FALSE(std::filesystem::exists(File()));
    Result result = Run({"list"});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_THAT(result.out, HasSubstr("search\\search1=\"// NOTE: \"\n"));
    EXPECT_THAT(result.out, HasSubstr("sorting_optdlg\\parsetime=\"10000\"\n"));
    // Control characters are printed escaped, so a newline ends a row and this counts rows. A
    // default added to or dropped from the program changes the 15.
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 15);
    // Listing also writes the defaults out: the file did not exist before this run.
    EXPECT_THAT(FileText(), HasSubstr("\"search1\"=\"// NOTE: \""));
}

TEST_F(SettingsCommandTest, DefaultLocationOnAFreshMachine) {
    // Paths are joined to Dir() without a slash, so Dir() has to end in one. The test does not
    // create the config folder; the run has to make it and the quillmark folder below it.
    const std::string config = dir_.Dir() + "config";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::unsetenv("QUILLMARK_REGISTRY");
    platform::RegistryUseFile("");  // resolve the default location anew
    Result result = Run({"list"}, false);
    EXPECT_EQ(result.code, 0) << result.err;
    const std::string file = config + "/quillmark/registry.reg";
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions: read and write
    // for the owner, nothing for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(Run({"get", "stldbgdlg\\limit"}, false).out, "20\n");
    ::unsetenv("XDG_CONFIG_HOME");
    // The location is resolved once more after the variable is gone, or later tests in this
    // process could still be pointed at this test's folder.
    platform::RegistryUseFile("");
}

TEST_F(SettingsCommandTest, SetGetDelete) {
    // The key goes in with capitals, yet the file holds search2 and the lower-case get below finds
    // it, so the case of a key does not matter.
    EXPECT_EQ(Run({"set", "Search\\Search2", "TODO: "}).code, 0);
    EXPECT_THAT(FileText(), HasSubstr("\"search2\"=\"TODO: \""));
    Result got = Run({"get", "search\\search2"});
    EXPECT_EQ(got.code, 0);
    EXPECT_EQ(got.out, "TODO: \n");
    // A value that starts with dashes has to be stored as it is and not be taken for an option.
    EXPECT_EQ(Run({"set", "history\\history1", "-v --flag"}).code, 0);
    EXPECT_EQ(Run({"get", "history\\history1"}).out, "-v --flag\n");

    EXPECT_EQ(Run({"delete", "search\\search2"}).code, 0);
    EXPECT_EQ(FileText().find("search2"), std::string::npos) << FileText();
    Result missing = Run({"get", "search\\search2"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_THAT(missing.err, HasSubstr("no such key: search\\search2"));
    // Deleting a key that is already gone is a failure with code 1, not a silent success.
    EXPECT_EQ(Run({"delete", "search\\search2"}).code, 1);
}

TEST_F(SettingsCommandTest, SetRefusesWhatCouldNotBeReadBack) {
    ASSERT_EQ(Run({"set", "search\\search2", "kept"}).code, 0);
    // Snapshot of the file with one good value in it. Each refused set below must leave exactly
    // these bytes.
    const std::string before = FileText();
    struct Case {
        const char* name;
        std::string key;
        std::string value;
        const char* message;
    };
    // The three length cases lie one past their limit: 8192 against 8191 bytes for a value and a
    // name, 256 against 255 characters for a group. The line break would split the entry in a file
    // that is read line by line.
    const Case cases[] = {
        {"long value", "search\\search2", std::string(8192, 'v'), "a value has at most 8191 bytes"},
        {"line break in the name", "search\\search\n2", "x", "a key cannot hold a line break"},
        {"long name", "search\\" + std::string(8192, 'n'), "x", "a name has at most 8191 bytes"},
        {"long group", std::string(256, 'g') + "\\name", "x",
         "a group name has at most 255 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result result = Run({"set", c.key, c.value});
        EXPECT_EQ(result.code, 1);
        EXPECT_THAT(result.err, HasSubstr(c.message));
        EXPECT_EQ(FileText(), before);
    }
    // The longest value that fits reads back whole, and the group stays whole.
    ASSERT_EQ(Run({"set", "search\\search1", std::string(8191, 'v')}).code, 0);
    EXPECT_EQ(Run({"get", "search\\search1"}).out, std::string(8191, 'v') + "\n");
    // search2 was stored before the 8191-byte value joined its group. Reading it back shows that
    // the long line did not cost the group its other entries.
    EXPECT_EQ(Run({"get", "search\\search2"}).out, "kept\n");
}

TEST_F(SettingsCommandTest, DeletingAKeyWithADefaultSaysItReadsTheDefaultAgain) {
    // 500 differs from the default, so the 10000 read after the delete can come from nowhere but
    // the default.
    ASSERT_EQ(Run({"set", "--force", "sorting_optdlg\\parsetime", "500"}).code, 0);
    Result deleted = Run({"delete", "sorting_optdlg\\parsetime"});
    EXPECT_EQ(deleted.code, 0) << deleted.err;
    EXPECT_EQ(deleted.out, "sorting_optdlg\\parsetime now reads its default, \"10000\"\n");
    EXPECT_EQ(Run({"get", "sorting_optdlg\\parsetime"}).out, "10000\n");
    ASSERT_EQ(Run({"set", "search\\search7", "x"}).code, 0);
    EXPECT_EQ(Run({"delete", "search\\search7"}).out, "");  // no default: just gone
}

TEST_F(SettingsCommandTest, ListShowsControlCharactersEscaped) {
    // The escape byte 0x1b is 33 in octal and so is listed as \033, while tab and carriage return
    // get their short forms \t and \r. Printed raw, the sequence would change the colour of the
    // terminal that shows the list.
    ASSERT_EQ(Run({"set", "search\\search2", "red\x1b[31m\ttab\rcr"}).code, 0);
    Result list = Run({"list"});
    EXPECT_EQ(list.code, 0);
    EXPECT_THAT(list.out, HasSubstr("search\\search2=\"red\\033[31m\\ttab\\rcr\"\n"));
}

TEST_F(SettingsCommandTest, UsageErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{}, "usage: quillmark settings"},
        {{"frobnicate"}, "expected list, get KEY"},
        {{"get"}, "expected list, get KEY"},
        {{"set", "search\\search2"}, "expected list, get KEY"},
        {{"set", "nobackslash", "x"}, "a key has the form group\\name"},
        {{"get", "group\\"}, "a key has the form group\\name"},
        {{"list", "--bogus"}, "unknown option --bogus"},
        {{"list", "--registry"}, "--registry needs a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The arguments must reach the command as written: in the last case --registry has to stay
        // the final word, or it would not lack its file.
        Result result = Run(c.args, false);
        EXPECT_EQ(result.code, 2);
        EXPECT_THAT(result.err, HasSubstr(c.message));
    }
    Result help = Run({"--help"}, false);
    EXPECT_EQ(help.code, 0);
    EXPECT_THAT(help.out, HasSubstr("usage: quillmark settings"));
}

TEST_F(SettingsCommandTest, UnreadableFileNamesFileAndLine) {
    dir_.Write("fresh/quillmark/registry.reg", "REGEDIT4\n\n[HKEY_CURRENT_USER\\x]\n=junk\n");
    for (const char* verb : {"list", "get", "set", "delete"}) {
        SCOPED_TRACE(verb);
        std::vector<std::string> args = {verb};
        // Each verb gets the number of arguments it needs: none for list, a key for get and
        // delete, a key and a value for set. With a wrong number the run would end in a usage
        // error, code 2, before it read the file.
        if (std::string(verb) != "list") {
            args.push_back("search\\search1");
        }
        if (std::string(verb) == "set") {
            args.push_back("x");
        }
        Result result = Run(args);
        EXPECT_EQ(result.code, 1);
        EXPECT_THAT(result.err, HasSubstr(File() + ":4: "));
    }
    // The file is as it was even after set and delete, so what a user may still repair by hand is
    // not overwritten.
    EXPECT_EQ(FileText(), "REGEDIT4\n\n[HKEY_CURRENT_USER\\x]\n=junk\n");
}

TEST_F(SettingsCommandTest, ReadOnlyFileRefusesChangesButLists) {
    ASSERT_EQ(Run({"set", "search\\search2", "kept"}).code, 0);
    // Leaves the owner read permission alone. Mode bits bind an ordinary user; root passes them
    // by.
    ASSERT_EQ(::chmod(File().c_str(), 0400), 0);
    const std::string before = FileText();
    Result set = Run({"set", "search\\search2", "changed"});
    EXPECT_EQ(set.code, 1);
    EXPECT_THAT(set.err, HasSubstr("Error! Cannot create registry key!"));
    EXPECT_THAT(set.err, HasSubstr(File()));
    Result del = Run({"delete", "search\\search2"});
    EXPECT_EQ(del.code, 1);
    EXPECT_THAT(del.err, HasSubstr(File()));
    Result list = Run({"list"});
    EXPECT_EQ(list.code, 0);
    EXPECT_THAT(list.out, HasSubstr("search\\search2=\"kept\""));
    EXPECT_EQ(FileText(), before);
}

TEST_F(SettingsCommandTest, AFirstRunInAReadOnlyFolderListsTheDefaultsWithAWarning) {
    const std::string folder = dir_.Dir() + "fresh/quillmark";
    std::filesystem::create_directories(folder);
    // The folder can be entered and read, but no file can be created in it. It is made beforehand
    // so that the run meets a folder it cannot write to.
    ASSERT_EQ(::chmod(folder.c_str(), 0500), 0);
    Result list = Run({"list"});
    // Listing still succeeds, because the defaults can be shown without being stored, and the
    // failed write becomes a warning. The set below has nothing to show for itself if it cannot
    // write, so there the same failure gives code 1.
    EXPECT_EQ(list.code, 0) << list.err;
    EXPECT_THAT(list.err, HasSubstr("quillmark settings: warning: the defaults could not be "
                                    "written: Error! Cannot create registry key!"));
    EXPECT_THAT(list.out, HasSubstr("sorting_optdlg\\parsetime=\"10000\"\n"));
    Result set = Run({"set", "search\\search2", "x"});
    EXPECT_EQ(set.code, 1);
    EXPECT_THAT(set.err, HasSubstr("Error! Cannot create registry key!"));
    // Gives write permission back to the owner, so that the folder can be changed and cleared
    // again.
    ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(SettingsCommandTest, RegistryOptionOverridesTheEnvironment) {
    std::string other = dir_.Dir() + "env.reg";
    ::setenv("QUILLMARK_REGISTRY", other.c_str(), 1);
    // Both choices are present here: the variable names env.reg, and Run names File(). The value
    // must land in File() and env.reg must not appear. The second set leaves the option out and
    // creates env.reg, and the last get shows that x in File() was not replaced by y.
    EXPECT_EQ(Run({"set", "search\\search3", "x"}).code, 0);
    EXPECT_FALSE(std::filesystem::exists(other));
    EXPECT_EQ(Run({"set", "search\\search3", "y"}, false).code, 0);
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_EQ(Run({"get", "search\\search3"}).out, "x\n");
    ::unsetenv("QUILLMARK_REGISTRY");
}

}  // namespace
}  // namespace qm::cli
