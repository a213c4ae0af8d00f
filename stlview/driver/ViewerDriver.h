#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "platform/win/ModalHook.h"

namespace qm::stlview {

// What a user asks of the container viewer: the expression and what to
// choose and type in the viewer and in Find/Copy.
struct ViewerRequest {
    std::string name;
    std::optional<std::string> kind;  // a type list name; none: auto type
    std::optional<std::string> from;
    std::optional<std::string> to;
    bool copy = false;
    bool xml = false;
    std::optional<std::string> find;
    bool regexp = false;
};

// Plays the user of the viewer and of its Find/Copy dialog from the modal
// hook (the `quillmark stl` verb and the Code::Blocks host's scripted run):
// kind, range, Evaluate, then the rows as "path<TAB>value" lines (one
// each: C's escapes for line breaks, tabs, backslashes and control
// characters); with `copy` every row goes to Find/Copy, whose text (or,
// with `find`, the match) is printed instead. The message boxes' texts go
// to `err`, a line each after `speaker` (who tells the user).
class ViewerDriver {
public:
    enum class Outcome { NotShown, Listed, NoKind, NothingFound, BadRegExp };

    ViewerDriver(ViewerRequest request, std::ostream& out, std::ostream& err, bool progress,
                 std::string speaker)
        : request_(std::move(request)),
          out_(out),
          err_(err),
          progress_(progress),
          speaker_(std::move(speaker)) {}

    void OnModal(platform::ModalRequest& request);
    Outcome Result() const { return outcome_; }

private:
    void DriveViewer(platform::HWND viewer);
    void DriveFindCopy(platform::HWND dialog);
    // Dispatches until the viewer has shown a walk's rows.
    void WaitForRows(platform::HWND viewer);

    ViewerRequest request_;
    std::ostream& out_;
    std::ostream& err_;
    bool progress_;
    std::string speaker_;
    Outcome outcome_ = Outcome::NotShown;
    bool viewerSeen_ = false;
};

}  // namespace qm::stlview
