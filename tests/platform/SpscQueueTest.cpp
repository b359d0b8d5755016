/*
 * Checks the queue first on one thread, where full, empty and wrap-round can be stepped through
 * exactly, then with one thread pushing and another popping. Both tests rely on a refused push or
 * pop returning false instead of waiting.
 */
#include "platform/core/SpscQueue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

namespace platform {
namespace {

TEST(SpscQueue, HoldsOneLessThanItsCapacityInOrder)
{
    SpscQueue<int, 4> queue;
    EXPECT_TRUE(queue.Empty());
    EXPECT_EQ(queue.Front(), nullptr);
    EXPECT_TRUE(queue.TryPush(1));
    EXPECT_TRUE(queue.TryPush(2));
    EXPECT_TRUE(queue.TryPush(3));
    EXPECT_FALSE(queue.TryPush(4));
    int value = 0;
    ASSERT_TRUE(queue.TryPop(value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(queue.TryPush(4)); // wraps round
    ASSERT_NE(queue.Front(), nullptr);
    EXPECT_EQ(*queue.Front(), 2);
    queue.Pop();
    ASSERT_TRUE(queue.TryPop(value));
    EXPECT_EQ(value, 3);
    ASSERT_TRUE(queue.TryPop(value));
    EXPECT_EQ(value, 4);
    EXPECT_FALSE(queue.TryPop(value));
    EXPECT_TRUE(queue.Empty());
}

TEST(SpscQueue, PassesEveryValueBetweenTwoThreadsInOrder)
{
    // Two related fields let a value that was only partly written show up as a mismatch.
    struct Value
    {
        std::uint64_t sequence;
        double payload;
    };
    SpscQueue<Value, 64> queue;
    constexpr std::uint64_t kCount = 200000;
    std::thread producer([&queue] {
        for (std::uint64_t i = 0; i < kCount;) {
            // The number advances only after a successful push, so a value refused by a full queue
            // is offered again and none is skipped.
            if (queue.TryPush({i, static_cast<double>(i) * 0.5}))
                ++i;
            else
                std::this_thread::yield();
        }
    });
    std::uint64_t expected = 0;
    bool inOrder = true;
    while (expected < kCount) {
        Value value{};
        if (!queue.TryPop(value)) {
            std::this_thread::yield();
            continue;
        }
        inOrder =
            inOrder && value.sequence == expected && value.payload == static_cast<double>(expected) * 0.5;
        ++expected;
    }
    // The thread must be joined before it and the queue it refers to are destroyed.
    producer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_TRUE(queue.Empty());
}

} // namespace
} // namespace platform
