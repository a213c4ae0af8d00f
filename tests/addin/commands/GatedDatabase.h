#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

#include "Gate.h"
#include "engine/CKeywordDatabase.h"

namespace qm::test {

// A real database whose parse waits at a gate: from the start of each Run
// a helper holds the database's lock until the gate opens or the parse is
// asked to stop, so the parse thread is running, and blocked, exactly as
// long as the test wants.
class GatedDatabase : public engine::CKeywordDatabase {
public:
    GatedDatabase(std::vector<std::string> projects, std::vector<std::string> keywords,
                  std::shared_ptr<Gate> gate)
        : CKeywordDatabase(std::move(projects), std::move(keywords)), gate_(std::move(gate)) {}
    ~GatedDatabase() override {
        gate_->Open();
        holder_.Join();
        stopWatch_.reset();
    }

protected:
    std::int32_t Execute() override {
        auto held = std::make_shared<Gate>();
        holder_ = platform::Thread([this, held](const std::stop_token&) {
            auto lock = Lock();
            held->Open();
            gate_->Wait();
            return 0u;
        });
        held->Wait();
        std::int32_t started = CKeywordDatabase::Execute();
        // A stopped parse leaves at its next check, which is past the gate.
        stopWatch_.emplace(ParseThread().StopToken(), [gate = gate_] { gate->Open(); });
        return started;
    }

private:
    std::shared_ptr<Gate> gate_;
    platform::Thread holder_;
    std::optional<std::stop_callback<std::function<void()>>> stopWatch_;
};

}  // namespace qm::test
