// The system's threads as the runtime uses them: the stack size is a minimum, and the
// stack range tells a thread's own locals from everything else (the refresh rule rests
// on that).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "runtime/os/thread.h"

namespace tornavik::rt::os {
namespace {

int gGlobal = 0;

bool inside(const StackRange& r, const void* p) {
    const auto a = reinterpret_cast<std::uintptr_t>(p);
    return a >= reinterpret_cast<std::uintptr_t>(r.low) &&
           a < reinterpret_cast<std::uintptr_t>(r.high);
}

struct Seen {
    const void* outsider = nullptr;  // a local of the starting thread
    const void* heap = nullptr;
    StackRange range;
    bool local = false;
    bool global = true;
    bool outsiderInside = true;
    bool heapInside = true;
};

TEST(OsThread, StackRangeHoldsTheThreadsOwnLocalsOnly) {
    constexpr std::size_t kRequested = 4u << 20;
    auto heap = std::make_unique<int>(0);
    int outsider = 0;
    Seen seen;
    seen.outsider = &outsider;
    seen.heap = heap.get();
    Thread* t = startThread(
        [](void* p) {
            auto* s = static_cast<Seen*>(p);
            int local = 0;
            s->range = currentStack();
            s->local = inside(s->range, &local);
            s->global = inside(s->range, &gGlobal);
            s->outsiderInside = inside(s->range, s->outsider);
            s->heapInside = inside(s->range, s->heap);
        },
        &seen, kRequested);
    ASSERT_NE(t, nullptr);
    join(t);

    EXPECT_TRUE(seen.local);
    EXPECT_FALSE(seen.global);
    EXPECT_FALSE(seen.outsiderInside);
    EXPECT_FALSE(seen.heapInside);
    EXPECT_GE(static_cast<std::size_t>(seen.range.high - seen.range.low), kRequested);
    // The starting thread's own range holds its local, not the other thread's stack.
    const StackRange mine = currentStack();
    EXPECT_TRUE(inside(mine, &outsider));
    EXPECT_FALSE(inside(mine, seen.range.low));
}

}  // namespace
}  // namespace tornavik::rt::os
