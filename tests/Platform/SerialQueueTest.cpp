#include "Platform/SerialQueue.h"

#include <gtest/gtest.h>
#include <vector>

TEST(SerialQueue, RunsInOrderOnOneThreadAndDelayedWorkWhenDue) {
    std::vector<int> order;
    std::thread::id worker;
    {
        SerialQueue queue(QStringLiteral("test"));
        queue.asyncAfter(0.05, [&] { order.push_back(3); });
        for (int i = 0; i < 3; ++i) queue.async([&, i] {
            if (i == 0) worker = std::this_thread::get_id();
            EXPECT_EQ(std::this_thread::get_id(), worker);
            order.push_back(i);
        });
        auto cancelled = queue.asyncAfter(0.01, [&] { order.push_back(99); });
        cancelled.cancel();
        queue.sync([] {});
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
        // Waits past the delayed item's due time on the queue itself.
        std::promise<void> later;
        queue.asyncAfter(0.1, [&] { later.set_value(); });
        later.get_future().wait();
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
        EXPECT_NE(worker, std::this_thread::get_id());
    }
}

TEST(SerialQueue, SyncReturnsValuesRethrowsAndIsReentrant) {
    SerialQueue queue;
    EXPECT_EQ(queue.sync([] { return 5; }), 5);
    EXPECT_THROW(queue.sync([]() -> int { throw std::runtime_error("x"); }), std::runtime_error);
    EXPECT_EQ(queue.sync([&] { return queue.sync([] { return 6; }); }), 6);
    // A throwing async item does not stop the queue.
    queue.async([] { throw std::runtime_error("ignored"); });
    EXPECT_EQ(queue.sync([] { return 7; }), 7);
}

TEST(SerialQueue, DestructionDropsDelayedWork) {
    bool ran = false;
    {
        SerialQueue queue;
        queue.asyncAfter(30, [&] { ran = true; });
    }
    EXPECT_FALSE(ran);
}
