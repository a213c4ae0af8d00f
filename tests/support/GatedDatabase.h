#pragma once

#include <functional>
#include <latch>
#include <memory>
#include <optional>
#include <stop_token>

#include "engine/CKeywordDatabase.h"
#include "support/Gate.h"

namespace qm::test {

// One of the gates (tests/support/README.md): a real database whose parse
// is held at a gate. From the start of each Run a helper holds the
// database's lock at the gate until the test opens it or the parse is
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
        auto taken = std::make_shared<std::latch>(1);
        holder_ = platform::Thread([this, taken](const std::stop_token&) {
            auto lock = Lock();
            taken->count_down();
            gate_->Hold();
            return 0u;
        });
        taken->wait();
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
