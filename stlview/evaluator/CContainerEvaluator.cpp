#include "stlview/evaluator/CContainerEvaluator.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <system_error>

#include "platform/text/Encoding.h"

namespace qm::stlview {

using platform::PBM_SETPOS;
using platform::PBM_SETRANGE32;

CContainerEvaluator::CContainerEvaluator(std::shared_ptr<host::IDebugger> debugger)
    : debugger_(std::move(debugger)) {}

// Families stop their worker in their own destructors, where their walk
// and ResetResults still exist; this join is only the last safety net.
CContainerEvaluator::~CContainerEvaluator() {
    worker_.Join();
}

void CContainerEvaluator::SetVariableName(std::string name) {
    std::lock_guard guard(lock_);
    name_ = std::move(name);
}

void CContainerEvaluator::SetDebugger(std::shared_ptr<host::IDebugger> debugger) {
    std::lock_guard guard(lock_);
    debugger_ = std::move(debugger);
    debuggerState_ = 0;
}

void CContainerEvaluator::SetProgressWindow(platform::HWND window) {
    std::lock_guard guard(lock_);
    progress_ = window;
}

void CContainerEvaluator::SetUiService(std::shared_ptr<IUiService> ui) {
    std::lock_guard guard(lock_);
    ui_ = std::move(ui);
}

std::int64_t CContainerEvaluator::ParseNumber(std::string_view text, int radix) {
    if (text.empty()) {
        return 0;
    }
    std::string copy(text);
    if (radix == 10) {
        errno = 0;
        long long value = std::strtoll(copy.c_str(), nullptr, 10);
        return value;  // saturated on overflow, where atol is undefined
    }
    if (radix == 16) {
        if (copy.size() < 3 || copy[0] != '0' || copy[1] != 'x') {
            return 0;
        }
        const char* digits = copy.c_str() + 2;
        char* end = nullptr;
        unsigned long long value = std::strtoull(digits, &end, 16);
        // A pointer is an address: kept as its 64-bit pattern.
        return end == digits ? 0 : static_cast<std::int64_t>(value);
    }
    return 0;
}

bool CContainerEvaluator::IsReady() {
    if (!debugger_) {
        return false;
    }
    if (debuggerState_ == 0) {
        std::int32_t state = 0;
        if (platform::SUCCEEDED(debugger_->State(&state))) {
            debuggerState_ = state;
        }
    }
    return debuggerState_ != 0;
}

std::string CContainerEvaluator::EvaluateText(const std::string& expression) {
    return platform::Utf16ToUtf8(EvaluateUnits(expression));
}

std::u16string CContainerEvaluator::EvaluateUnits(const std::string& expression) {
    std::lock_guard guard(lock_);
    if (!IsReady()) {
        return {};
    }
    std::u16string value;
    if (debugger_->Evaluate(platform::NarrowToUtf16(expression), &value) != platform::S_OK) {
        return {};
    }
    return value;
}

void CContainerEvaluator::ReadRadix() {
    std::lock_guard guard(lock_);
    std::int32_t radix = 10;
    if (debugger_) {
        debugger_->DefaultRadix(&radix);
    }
    radix_ = radix;
}

void CContainerEvaluator::SetSize(std::int64_t size) {
    size_ = static_cast<int>(std::clamp<std::int64_t>(size, INT_MIN, INT_MAX));
}

void CContainerEvaluator::PostProgress(std::int64_t position) {
    reached_ = position;
    if (position == from_ || position - posted_ >= progressStep_ || position < posted_) {
        PostPosition(position);
    }
}

void CContainerEvaluator::PostPosition(std::int64_t position) {
    posted_ = reached_ = position;
    platform::PostMessage(progress_, PBM_SETPOS, static_cast<platform::WPARAM>(position), 0);
}

void CContainerEvaluator::PostLastProgress() {
    if (reached_ != posted_) {
        PostPosition(reached_);
    }
}

bool CContainerEvaluator::Start(int from, int to) {
    if (walking_) {
        return false;  // one walk at a time: two would park against each other
    }
    {
        std::lock_guard guard(lock_);
        if (!IsReady()) {
            return false;
        }
    }
    worker_.Join();  // the previous walk has ended; its thread is reaped here
    from_ = from;
    to_ = to;
    count_ = to - from;
    walkName_ = name_;
    walking_ = true;
    {
        std::lock_guard guard(lock_);
        doneWindow_ = platform::GetParent(progress_);
        platform::SendNotifyMessage(progress_, PBM_SETRANGE32, static_cast<platform::WPARAM>(from),
                                    to);
        progressStep_ = std::max<std::int64_t>(1, (static_cast<std::int64_t>(to) - from) / 256);
        PostPosition(from);
        ClearResults(count_);
    }
    try {
        worker_ = platform::Thread([this](std::stop_token stop) -> std::uint32_t {
            bool finished = Walk(stop);
            platform::HWND notify;
            {
                std::lock_guard guard(lock_);
                if (finished) {
                    PostLastProgress();
                }
                walking_ = false;  // before the notice: the viewer may start again at once
                // A walk that saw the stop request left early and says nothing;
                // one that finished first posts before Stop's join returns.
                if (finished && !stop.stop_requested()) {
                    notify = doneWindow_;
                }
            }
            // Posted with the lock released: the viewer may destroy this
            // evaluator as soon as the notice is in its queue.
            platform::PostMessage(notify, platform::WM_EVALUATION_DONE, 0, 0);
            return 0;
        });
    } catch (const std::system_error&) {
        walking_ = false;
        return false;
    }
    return true;
}

void CContainerEvaluator::Stop() {
    if (worker_.Handle().IsRunning()) {
        worker_.RequestStop();
        worker_.Join();  // leaves at its next step; never inside a debugger call
        worker_ = platform::Thread();
    }
    worker_.Join();  // a finished walk: reaped, so its last writes are ours to read
    ResetResults();
}

}  // namespace qm::stlview
