#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>

#include "host/api/IDebugger.h"
#include "platform/thread/CriticalSection.h"
#include "platform/thread/Thread.h"
#include "platform/win/Window.h"
#include "stlview/evaluator/IUiService.h"

namespace qm::stlview {

// The evaluator of one family of container kinds: finds the size of a
// variable of the debugged program (Prepare), walks its elements on a
// worker thread (Start) posting progress to the viewer's progress bar and
// a done notice to its parent, and ends a walk at once on Stop, putting
// back whatever the walk parked in the debuggee.
//
// All debugger calls go through EvaluateText under the evaluator's lock;
// the worker appends results and posts progress under the same lock.
class CContainerEvaluator {
public:
    explicit CContainerEvaluator(std::shared_ptr<host::IDebugger> debugger);
    virtual ~CContainerEvaluator();
    CContainerEvaluator(const CContainerEvaluator&) = delete;
    CContainerEvaluator& operator=(const CContainerEvaluator&) = delete;

    virtual void SetVariableName(std::string name);
    virtual void SetDebugger(std::shared_ptr<host::IDebugger> debugger);
    virtual void SetProgressWindow(platform::HWND window);
    virtual bool Prepare() = 0;
    // True when a worker was started.
    virtual bool Start(int from, int to);
    virtual std::string GetValue(int i) = 0;
    virtual std::string GetSecond(int i) = 0;
    virtual int GetKindCode() const = 0;
    virtual void Stop();
    virtual void ResetResults() {}
    virtual int GetCount() const { return count_.load(); }
    virtual int GetSize() const { return size_; }
    virtual int GetError() const { return error_; }

    // The current or last walk's thread (empty before the first Start and
    // after Stop ended a walk).
    platform::ThreadHandle Worker() const { return worker_.Handle(); }

    // Where the length scan of NUL-terminated strings asks its question.
    void SetUiService(std::shared_ptr<IUiService> ui);

    // 0 for empty text; radix 10 reads as atol does, radix 16 as "0x%x"
    // (the whole 64-bit value), any other radix gives 0.
    static std::int64_t ParseNumber(std::string_view text, int radix);

    // The debugger's text for `expression`; empty on any failure.
    std::string EvaluateText(const std::string& expression);
    // The same as the debugger gives it, in UTF-16 units: a narrow string
    // comes one unit per byte of the program's text.
    std::u16string EvaluateUnits(const std::string& expression);

protected:
    // The walk of the family, run on the worker; false when it left early
    // because `stop` was requested.
    virtual bool Walk(std::stop_token stop) = 0;
    // Element families drop their results when a walk starts and make room
    // for `count` of them (the range asked for, not a size that may be
    // garbage).
    virtual void ClearResults(int count) { (void)count; }
    // From Start until the walk has ended: Prepare and Start are refused,
    // as they would change what the worker reads.
    bool Walking() const { return walking_.load(); }
    // A walk that ended before its range (a corrupt container) says how
    // many results it has.
    void SetCount(int count) { count_ = count; }
    // Consecutive element reads that failed after which a walk ends: the
    // container's memory is not readable (any more).
    static constexpr int kMaxFailedReads = 16;

    // Reads the debugger's default radix into Radix().
    void ReadRadix();
    int Radix() const { return radix_; }
    const std::string& Name() const { return name_; }
    // The name the current walk uses (kept from Start, so a restore after
    // the walk parks back into the same container).
    const std::string& WalkName() const { return walkName_; }
    int From() const { return from_; }
    int To() const { return to_; }
    void SetSize(std::int64_t size);
    IUiService* Ui() const { return ui_.get(); }

    platform::CriticalSection& Lock() { return lock_; }
    // Under Lock(). A walk moves the bar in steps of a 256th of its range
    // (a notice per element would cost the viewer's thread more than the
    // walk); its last position is posted when it ends.
    void PostProgress(std::int64_t position);

private:
    bool IsReady();
    // Under Lock(): the position the bar was last moved to and the last one
    // the walk reached.
    void PostPosition(std::int64_t position);
    void PostLastProgress();

    int from_ = 0;
    int to_ = 0;
    std::atomic<int> count_{0};
    int size_ = 0;
    int radix_ = 10;
    int error_ = 0;
    std::shared_ptr<host::IDebugger> debugger_;
    platform::HWND progress_;
    // The progress window's parent, taken when the walk starts.
    platform::HWND doneWindow_;
    std::string name_;
    std::string walkName_;
    platform::Thread worker_;
    // From Start until the walk has ended; the thread itself lives a moment
    // longer.
    std::atomic<bool> walking_{false};
    std::int32_t debuggerState_ = 0;
    std::shared_ptr<IUiService> ui_;
    std::int64_t progressStep_ = 1;
    std::int64_t posted_ = 0;
    std::int64_t reached_ = 0;
    platform::CriticalSection lock_;
};

}  // namespace qm::stlview
