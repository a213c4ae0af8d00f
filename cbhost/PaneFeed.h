#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "host/standin/ide/OutputPanes.h"

class wxEvtHandler;

namespace qm::cbhost {

class MacroLog;

// Carries the "Macro" pane to the Quillmark log as the add-in fills it,
// from whichever thread prints: the pane streams here (under its lock, so
// in its order), the lines are kept as the pane's text and handed to the
// GUI thread in batches (one CallAfter on `gui` while a batch waits); a
// clear drops what waits and clears the log.
class PaneFeed : public std::enable_shared_from_this<PaneFeed> {
public:
    explicit PaneFeed(wxEvtHandler& gui) : gui_(gui) {}

    // Streams `panes`' "Macro" pane here; Detach ends it (before `gui` goes).
    void Attach(host::standin::OutputPanes& panes);
    void Detach(host::standin::OutputPanes& panes);
    // The log the lines go to (GUI thread; null: none any more).
    void SetLog(MacroLog* log);

    // The pane's lines now (any thread).
    std::vector<std::string> Lines() const;
    // Whether lines or a clear still wait for the GUI thread.
    bool Pending() const;

private:
    bool Text(std::string_view text);
    void Cleared();
    void Deliver();

    wxEvtHandler& gui_;
    MacroLog* log_ = nullptr;  // GUI thread only
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;    // under mutex_: the pane's text
    std::string partial_;               // under mutex_: a line not ended yet
    std::vector<std::string> pending_;  // under mutex_: for the log
    bool pendingClear_ = false;         // under mutex_
    bool posted_ = false;               // under mutex_: a Deliver is on its way
};

}  // namespace qm::cbhost
