/*
 * Moves pane text from the printing threads to the log on the GUI thread. Text cuts the stream
 * into lines and queues them under mutex_, and posted_ keeps it to one waiting Deliver. Deliver
 * takes the queue in one swap and updates the log outside the lock, so printing threads do not
 * wait for drawing.
 */
#include "cbhost/PaneFeed.h"

#include <wx/event.h>

#include "cbhost/MacroLog.h"

namespace qm::cbhost {

void PaneFeed::Attach(host::standin::OutputPanes& panes) {
    // Weak, so the pane's callbacks do not keep the feed alive. The feed must already be held by a
    // shared_ptr, or this pointer is empty and text is dropped.
    std::weak_ptr<PaneFeed> self = weak_from_this();
    panes.StreamTo(host::standin::OutputPanes::kMacro, {[self](std::string_view text) {
                                                            auto feed = self.lock();
                                                            return !feed || feed->Text(text);
                                                        },
                                                        [self] {
                                                            if (auto feed = self.lock()) {
                                                                feed->Cleared();
                                                            }
                                                        }});
}

void PaneFeed::Detach(host::standin::OutputPanes& panes) {
    panes.StreamTo(host::standin::OutputPanes::kMacro, {});
}

void PaneFeed::SetLog(MacroLog* log) {
    log_ = log;
}

std::vector<std::string> PaneFeed::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool PaneFeed::Pending() const {
    std::lock_guard lock(mutex_);
    return posted_;
}

bool PaneFeed::Text(std::string_view text) {
    std::lock_guard lock(mutex_);
    // With "ab" in partial_, the text "c\nd" adds the line "abc" and leaves "d" in partial_.
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        partial_.append(text.substr(0, end));
        lines_.push_back(partial_);
        pending_.push_back(std::move(partial_));
        // A moved-from string has no specified value, so it is emptied explicitly.
        partial_.clear();
        text.remove_prefix(end + 1);
    }
    partial_.append(text);
    if (!posted_ && !pending_.empty()) {
        posted_ = true;
        // Holds the feed: the GUI thread may come to it after a Detach.
        gui_.CallAfter([feed = shared_from_this()] { feed->Deliver(); });
    }
    return true;
}

void PaneFeed::Cleared() {
    std::lock_guard lock(mutex_);
    lines_.clear();
    partial_.clear();
    pending_.clear();
    // Deliver clears the log before it appends, so lines printed after this clear survive it.
    pendingClear_ = true;
    if (!posted_) {
        posted_ = true;
        gui_.CallAfter([feed = shared_from_this()] { feed->Deliver(); });
    }
}

void PaneFeed::Deliver() {
    std::vector<std::string> lines;
    bool clear = false;
    {
        std::lock_guard lock(mutex_);
        lines.swap(pending_);
        clear = pendingClear_;
        pendingClear_ = false;
        // Reset under the same lock as the swap: a line queued later posts a new Deliver and
        // cannot be stranded.
        posted_ = false;
    }
    if (log_ == nullptr) {
        return;
    }
    if (clear) {
        log_->ClearLines();
    }
    log_->AppendLines(lines);
}

}  // namespace qm::cbhost
