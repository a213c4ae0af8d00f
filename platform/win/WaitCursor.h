#pragma once

namespace qm::platform {

// The hourglass while a long wait runs; nested waits count. A front end
// reads IsWaitCursorShown to draw it.
void BeginWaitCursor();
void EndWaitCursor();
bool IsWaitCursorShown();

class CWaitCursor {
public:
    CWaitCursor() { BeginWaitCursor(); }
    ~CWaitCursor() { EndWaitCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

}  // namespace qm::platform
