#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/api/IDebugger.h"
#include "host/standin/debugger/ScriptedMemory.h"

namespace qm::host::standin {

// A debugger for tests: fixed replies by exact expression, a memory model
// for member paths and assignments, and a log of every expression asked.
// Exact replies win over the memory model; the reply to a narrow string
// (",s") is its bytes. Safe to call from any thread.
class ScriptedDebugger : public IDebugger {
public:
    HRESULT DefaultRadix(std::int32_t* radix) override;
    HRESULT State(std::int32_t* state) override;
    HRESULT Evaluate(std::u16string_view expression, std::u16string* value) override;

    // `reply` nothing: the expression fails.
    void SetReply(const std::string& expression, std::optional<std::string> reply);
    void SetState(std::int32_t state);
    void SetRadix(std::int32_t radix);
    // Called with each expression before it is answered, outside the lock.
    void SetHook(std::function<void(const std::string&)> hook);

    // Changes to the model are made with the lock held.
    template <typename F>
    decltype(auto) WithMemory(F&& f) {
        std::lock_guard guard(mutex_);
        return std::forward<F>(f)(memory_);
    }

    std::vector<std::string> Log() const;
    std::size_t EvaluationCount() const;
    void ClearLog();

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::optional<std::string>> replies_;
    ScriptedMemory memory_;
    std::vector<std::string> log_;
    std::int32_t state_ = 1;
    std::int32_t radix_ = 10;
    std::function<void(const std::string&)> hook_;
};

}  // namespace qm::host::standin
