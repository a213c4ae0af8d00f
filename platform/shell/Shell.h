#pragma once

#include <functional>
#include <string>

// Opening web pages and mail addresses with the desktop's handler, in place
// of ShellExecute. The address is handed over as one argument of the
// handler's command line, never through a shell.
namespace qm::platform {

struct ShellOpenReport {
    std::string url;
    bool opened = false;  // the handler ran and reported success
    std::string reason;   // why not, when it did not
    // "no handler opened URL: reason", for the log.
    std::string Message() const;
};

// Called once per ShellOpenUrl with how it ended: before ShellOpenUrl
// returns when the handler could not be started, otherwise on a thread of
// its own when the handler exits. It must own what it uses; a caller whose
// log belongs to one thread posts the report back to that thread.
using ShellOpenDone = std::function<void(const ShellOpenReport&)>;

// The program that opens addresses: the one given to SetShellHandler, else
// $QUILLMARK_URL_HANDLER, else "xdg-open" (looked up on PATH).
std::string ShellHandler();
// For tests and tools; empty returns to the environment or the default.
void SetShellHandler(std::string program);

// Starts the handler for an http, https or mailto address and returns at
// once; false when the address is of another kind or the handler could not
// be started. Failures are not shown to the user; `done` hears of them.
bool ShellOpenUrl(const std::string& url, ShellOpenDone done = {});
// The same for a web page (http or https only: a stored address must not
// make a page button open mail or anything else) and for a mail (mailto
// only).
bool ShellOpenWebPage(const std::string& url, ShellOpenDone done = {});
bool ShellOpenMail(const std::string& url, ShellOpenDone done = {});

}  // namespace qm::platform
