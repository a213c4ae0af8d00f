// The command line's heap growth step is one the C library really takes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/memory/Heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qm::platform {
namespace {

#if defined(__GLIBC__)
// Frees what the test took, in any way the test ends.
struct FreeBlock {
    void operator()(void* block) const { std::free(block); }
};

TEST(Heap, TheMainHeapGrowsInStepsOfEightMebibytes) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's allocator stands in for the C library's";
#endif
    GrowHeapsInLargeSteps();
    // Blocks under the size the C library maps on its own come from the
    // main heap; taken until the heap has to grow, its growth is the step.
    constexpr std::size_t kBlock = 64 << 10;
    const std::size_t before = ::mallinfo2().arena;
    std::vector<std::unique_ptr<void, FreeBlock>> blocks;
    std::size_t after = before;
    while (after == before && blocks.size() < 4096) {
        blocks.emplace_back(std::malloc(kBlock));
        ASSERT_NE(blocks.back(), nullptr);
        after = ::mallinfo2().arena;
    }
    ASSERT_GT(after, before) << "the heap never grew";
    EXPECT_GE(after - before, std::size_t{8} << 20);
}
#endif

}  // namespace
}  // namespace qm::platform
