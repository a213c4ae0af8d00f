#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <stop_token>
#include <system_error>
#include <vector>

#include "platform/thread/Thread.h"

namespace qm::engine {

// Runs work(i) for every i in [0, count) on up to `threads` threads, the
// calling one among them, handing out indices one at a time; returns when
// all are done. Leaves early (indices not yet handed out stay undone) once
// `stop` is requested. Fewer helpers when threads cannot be made.
template <typename Work>
void ParallelFor(std::size_t count, std::size_t threads, const std::stop_token& stop, Work&& work) {
    std::atomic<std::size_t> next{0};
    auto run = [&](const std::stop_token& ownStop) -> std::uint32_t {
        for (;;) {
            if (stop.stop_requested() || ownStop.stop_requested()) {
                return 0;
            }
            const std::size_t i = next.fetch_add(1);
            if (i >= count) {
                return 0;
            }
            work(i);
        }
    };
    const std::size_t helpers = std::min(threads, count) > 1 ? std::min(threads, count) - 1 : 0;
    std::vector<platform::Thread> pool;
    pool.reserve(helpers);
    for (std::size_t i = 0; i < helpers; ++i) {
        try {
            pool.emplace_back(run);
        } catch (const std::system_error&) {
            break;
        }
    }
    run(std::stop_token());
    for (platform::Thread& helper : pool) {
        helper.Join();
    }
}

}  // namespace qm::engine
