/*
 * Checks the frame pointer walk on a hand-made stack, so that good and broken chains can be laid
 * out exactly. The fixture maps two pages, writes linked frames into the first and makes the
 * second unreadable. Walk collects what WalkFramePointers reports into a vector for comparison.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <vector>

#include "platform/crash/StackWalk.h"

namespace qm::platform {
namespace {

// Two pages: fake frames in the first, an unreadable second page.
class FakeStack : public ::testing::Test {
protected:
    void SetUp() override {
        // Done before any walk, as also in the test below that probes memory without the fixture.
        PrepareStackWalk();
        page_ = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        void* memory =
            ::mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(memory, MAP_FAILED);
        base_ = static_cast<std::uintptr_t*>(memory);
        // A walk that followed a link into this page without probing it first would crash the
        // test.
        ASSERT_EQ(::mprotect(reinterpret_cast<char*>(memory) + page_, page_, PROT_NONE), 0);
    }
    void TearDown() override { ::munmap(base_, 2 * page_); }

    // Positions are counted in words, not bytes, because base_ is a pointer to uintptr_t.
    std::uintptr_t Frame(std::size_t word) const {
        return reinterpret_cast<std::uintptr_t>(base_ + word);
    }
    // Frame at `word` links to `next` and returns to `pc`.
    void Link(std::size_t word, std::uintptr_t next, std::uintptr_t pc) {
        // The layout of a frame record: the caller's frame pointer first, the return address in
        // the word after it.
        base_[word] = next;
        base_[word + 1] = pc;
    }
    std::uintptr_t Unreadable() const { return reinterpret_cast<std::uintptr_t>(base_) + page_; }

    static std::vector<StackFrame> Walk(std::uintptr_t pc, std::uintptr_t fp) {
        std::vector<StackFrame> frames;
        // The callback is a plain function pointer without captures, so the vector travels through
        // the void pointer. Returning true lets the walk go on.
        WalkFramePointers(
            pc, fp,
            [](const StackFrame& frame, void* out) {
                static_cast<std::vector<StackFrame>*>(out)->push_back(frame);
                return true;
            },
            &frames);
        return frames;
    }

    std::size_t page_ = 0;
    std::uintptr_t* base_ = nullptr;
};

// The first entry is the starting pc and frame as given; each later pc comes from the record
// before it. The link of 0 at word 8 ends the chain, so its return address 0x4000 is not reported.
TEST_F(FakeStack, FollowsTheChainUpwards) {
    Link(0, Frame(4), 0x2000);
    Link(4, Frame(8), 0x3000);
    Link(8, 0, 0x4000);
    auto frames = Walk(0x1000, Frame(0));
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].pc, 0x1000u);
    EXPECT_EQ(frames[0].frame, Frame(0));
    EXPECT_EQ(frames[1].pc, 0x2000u);
    EXPECT_EQ(frames[2].pc, 0x3000u);
    EXPECT_EQ(frames[2].frame, Frame(8));
}

// Links must lead to strictly higher, aligned and readable addresses; this also rules out endless
// loops. Each case keeps the start and 0x2000, then stops at the bad link in word 8, so 0x3000 is
// absent.
TEST_F(FakeStack, EndsAtABadLink) {
    struct Case {
        const char* what;
        std::uintptr_t next;
    };
    const Case cases[] = {
        {"downwards", Frame(2)},
        {"not aligned", Frame(12) + 1},
        {"unreadable", Unreadable()},
        {"to itself", Frame(8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Link(0, Frame(8), 0x2000);
        Link(8, c.next, 0x3000);
        EXPECT_EQ(Walk(0x1000, Frame(0)).size(), 2u);
    }
    // Even when the first frame cannot be read, the starting pc is still reported.
    EXPECT_EQ(Walk(0x1000, Unreadable()).size(), 1u);
}

TEST(StackWalkTest, ProbesMemoryWithoutFaulting) {
    PrepareStackWalk();
    int local = 0;
    EXPECT_TRUE(ReadableMemory(reinterpret_cast<std::uintptr_t>(&local), sizeof local));
    // Address 0 and the low address 16 must be answered with false, not with a fault.
    EXPECT_FALSE(ReadableMemory(0, 8));
    EXPECT_FALSE(ReadableMemory(16, 8));
}

}  // namespace
}  // namespace qm::platform
