/*
 * Answers debugger queries from state that a test sets up, with one mutex over all of it. Evaluate
 * turns the expression into UTF-8, logs it, runs the hook, and then looks among the fixed replies
 * before it asks the memory model. The setters may run between or during evaluations, and an
 * answer uses what is set when its lookup takes the lock.
 */
#include "host/standin/debugger/ScriptedDebugger.h"

#include "platform/text/Encoding.h"

namespace qm::host::standin {

HRESULT ScriptedDebugger::DefaultRadix(std::int32_t* radix) {
    if (!radix) {
        return platform::E_POINTER;
    }
    std::lock_guard guard(mutex_);
    *radix = radix_;
    return platform::S_OK;
}

HRESULT ScriptedDebugger::State(std::int32_t* state) {
    if (!state) {
        return platform::E_POINTER;
    }
    std::lock_guard guard(mutex_);
    *state = state_;
    return platform::S_OK;
}

HRESULT ScriptedDebugger::Evaluate(std::u16string_view expression, std::u16string* value) {
    if (!value) {
        return platform::E_POINTER;
    }
    std::string text = platform::Utf16ToUtf8(expression);
    std::function<void(const std::string&)> hook;
    {
        std::lock_guard guard(mutex_);
        log_.push_back(text);
        // Copied so that it can run unlocked: the mutex is not recursive, so a hook that calls
        // SetReply or SetState would otherwise deadlock.
        hook = hook_;
    }
    if (hook) {
        hook(text);
    }
    std::lock_guard guard(mutex_);
    std::optional<std::string> reply;
    // Looked up after the hook, so a reply the hook sets for this expression already counts. An
    // entry holding nothing is still found, and fails the call without trying the memory model.
    if (auto fixed = replies_.find(text); fixed != replies_.end()) {
        reply = fixed->second;
    } else {
        reply = memory_.Evaluate(text);
    }
    if (!reply) {
        return platform::E_FAIL;
    }
    if (text.ends_with(",s")) {
        // A narrow string's characters come one unit per byte, as a real
        // debugger gives them.
        value->clear();
        for (char c : *reply) {
            // Going through unsigned char stops sign extension: byte 0xE9 becomes 0x00E9, not
            // 0xFFE9, where char is signed.
            value->push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
        }
    } else {
        *value = platform::NarrowToUtf16(*reply);
    }
    return platform::S_OK;
}

void ScriptedDebugger::SetReply(const std::string& expression, std::optional<std::string> reply) {
    std::lock_guard guard(mutex_);
    replies_[expression] = std::move(reply);
}

void ScriptedDebugger::SetState(std::int32_t state) {
    std::lock_guard guard(mutex_);
    state_ = state;
}

void ScriptedDebugger::SetRadix(std::int32_t radix) {
    std::lock_guard guard(mutex_);
    radix_ = radix;
}

void ScriptedDebugger::SetHook(std::function<void(const std::string&)> hook) {
    std::lock_guard guard(mutex_);
    hook_ = std::move(hook);
}

std::vector<std::string> ScriptedDebugger::Log() const {
    std::lock_guard guard(mutex_);
    return log_;
}

std::size_t ScriptedDebugger::EvaluationCount() const {
    std::lock_guard guard(mutex_);
    return log_.size();
}

void ScriptedDebugger::ClearLog() {
    std::lock_guard guard(mutex_);
    log_.clear();
}

}  // namespace qm::host::standin
