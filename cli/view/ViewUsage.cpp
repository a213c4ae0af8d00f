/*
 * Holds the help text of the view command as one constant string, with no state and no formatting
 * step. The text repeats facts that the code decides elsewhere, such as option names, defaults,
 * forms and exit codes, and nothing ties the two together at compile time, so a change to
 * ParseViewOptions, kListingFormNames or ExitWith needs a matching change here.
 */
#include "cli/view/ViewUsage.h"

namespace qm::cli {

// The pointer refers to a string literal, which lives as long as the program: callers may keep it
// and must not free it. The text holds percent signs, as in "output%d" and "%SRCROOT%", so it has
// to be written out as data and not passed as a printf format. It ends with a line break of its
// own.
const char* ViewUsage() {
    // A raw string: backslashes, as in the names of settings, and quotes stand for themselves and
    // need no escaping. Line breaks and leading spaces are printed as typed, which is why the text
    // starts right after the opening parenthesis and its lines ignore the indentation of the
    // function. The literal ends at the first closing parenthesis directly followed by a quote, so
    // the text must not contain that pair unless a delimiter is added at both ends.
    return R"(usage: quillmark view [WORKSPACE] [options]

Lists the marked lines of a Visual C++ workspace (.dsw) or project (.dsp) as
compiler-style lines "dir/name.ext(line): keyword : text", each with the
comment lines that follow it. Without WORKSPACE the demo workspace is used.
WORKSPACE may also be a folder: every file below it with a listed extension
(keywords_optdlg\extensions) is scanned, hidden folders, links to folders and
ignored files skipped, one project per first-level folder (the files at the
top form a project named after the folder). Ignored are the files git ignores
in a git work tree (.gitignore files, .git/info/exclude, the global excludes
file) and, everywhere, those of .ignore files (the same patterns, applied to
their folder and below; they win over .gitignore).
The keywords (search\search1, ...), the output columns
(sorting_optdlg\output1, ...) and workspace_optdlg\activeonly come from the
settings; see quillmark settings --help.

options:
  --keyword TEXT     list only this keyword's findings (scanned even when it
                     is not in the keyword list); may be given more than
                     once: the findings of each; default: every keyword;
                     "// " (every comment) only adds the lines that follow
                     a finding and is never listed
  --active NAME      make project NAME the active project (default: the first)
  --active-only      list the active project's findings only (also when
                     workspace_optdlg\activeonly is 1)
  --sort COLUMNS     order by these columns, most significant first, separated
                     by commas: "file name", "file directory", "file extension",
                     "search keyword", "search results" (dashes may stand for
                     spaces); default: the stored columns, else file-directory
  --parse-time MS    give up when the parse takes longer than MS milliseconds
                     (exit code 3); default: wait for the parse to end
  --stored-limits    apply the IDE's limits from the settings instead:
                     sorting_optdlg\parsetime for the parse and
                     sorting_optdlg\showtime for the whole listing
  --format FORM      the form of the lines: msvc (default, as above), gnu
                     ("path:line: keyword text", for emacs, grep-style tools
                     and editors), json (one object per line with project,
                     path, line, keyword and text) or sarif (one SARIF 2.1.0
                     document: a rule per keyword, a result per finding, its
                     file relative to the workspace's folder, %SRCROOT%)
  --relative         paths relative to the current folder (../ where a file
                     lies outside it); the sarif form is always relative
  --no-ignore        a folder: scan ignored files too (no .gitignore, .ignore
                     or git excludes read)
  --fail-on-findings exit with code 1 when anything is listed (a CI gate)
  -q, --quiet        no warnings and no progress on standard error
  --registry FILE    the settings (registry) file for this run
  -h, --help         show this text

Sources a project lists but that cannot be read are named on standard error,
with a summary line "N files scanned, M listed but not readable".

The listing is the add-in's own: its module (Quillmark.so beside quillmark,
or $QUILLMARK_MODULE) is registered on a copy of the settings, loaded into
the stand-in IDE without a screen, and its View command is run with the
popup answered ("Show &All..." or the item of --keyword); the options become
the copy's settings (--sort: sorting_optdlg\output%d, --active-only:
workspace_optdlg\activeonly, the time limits) and the IDE's active project,
and a folder is handed over as a workspace file of the run's own. The gnu,
json and sarif forms, and a folder whose names a workspace file cannot hold (a
backslash, a quote or a line break in them, white space at their end), are
listed by the engine directly, with the same lines. Through the add-in the
progress line shows the time spent and the findings listed so far.

exit codes: 0 listed (also when nothing was found), 1 the workspace cannot be
read (or, with --fail-on-findings, something was listed), 2 bad command line,
3 the parse time limit passed.
)";
}

}  // namespace qm::cli
