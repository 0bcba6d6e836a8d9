#include "Platform/SerialQueue.h"

#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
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

// Closing at quit: the running item finishes before close() returns, the
// waiting ones never run, and work added afterwards is refused.
TEST(SerialQueue, CloseLetsTheRunningItemFinishAndDropsTheRest) {
    // Lets the running item end only once close() has dropped the waiting one
    // (the dropped item's captures go with it), so the order is certain.
    struct OnDrop {
        std::atomic<bool>& flag;
        ~OnDrop() { flag = true; }
    };
    SerialQueue queue;
    std::promise<void> started;
    std::atomic<bool> release = false, finished = false, waitingRan = false, lateRan = false;
    queue.async([&] {
        started.set_value();
        while (!release) std::this_thread::yield();
        finished = true;
    });
    queue.async([&waitingRan, drop = std::shared_ptr<OnDrop>(new OnDrop{release})] { waitingRan = true; });
    started.get_future().wait();
    queue.close();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(waitingRan);
    queue.async([&] { lateRan = true; });
    EXPECT_FALSE(lateRan);
}

// Closing with a bound: past it the running item is left to end on its own
// and close() says so; a later close() waits for the thread to leave, so the
// queue may go.
TEST(SerialQueue, CloseWithABoundLeavesAnItemThatRunsPastIt) {
    SerialQueue queue;
    std::promise<void> started, release;
    std::atomic<bool> finished = false;
    queue.async([&, go = release.get_future().share()] {
        started.set_value();
        go.wait();
        finished = true;
    });
    started.get_future().wait();
    EXPECT_FALSE(queue.close(SerialQueue::Clock::now() + std::chrono::milliseconds(50)));
    EXPECT_FALSE(finished);
    release.set_value();
    queue.close();
    EXPECT_TRUE(finished);
}

TEST(SerialQueue, CloseWithABoundJoinsAQueueThatIsDoneInTime) {
    SerialQueue queue;
    std::atomic<bool> ran = false;
    queue.sync([&] { ran = true; });
    EXPECT_TRUE(queue.close(SerialQueue::Clock::now() + std::chrono::seconds(60)));
    EXPECT_TRUE(ran);
}

// What a work item holds is let go outside the queue's lock, whether the item
// ran or was cancelled: adding work from another thread meanwhile does not
// wait for those destructors, and a destructor may add work itself.
TEST(SerialQueue, AnItemsHoldingsGoOutsideTheQueuesLock) {
    SerialQueue queue(QStringLiteral("test"));
    struct Probe {
        SerialQueue* queue = nullptr;
        std::thread* adder = nullptr;
        std::promise<bool>* addedMeanwhile = nullptr;
        std::promise<void>* addedByItself = nullptr;
        ~Probe() {
            if (!queue) return;
            // Another thread adds work while this destructor runs; the bound
            // only turns a wait on the lock into a failure instead of a hang.
            auto added = std::make_shared<std::promise<void>>();
            auto addedFuture = added->get_future();
            *adder = std::thread([q = queue, added] {
                q->async([] {});
                added->set_value();
            });
            const bool meanwhile = addedFuture.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
            addedMeanwhile->set_value(meanwhile);
            if (meanwhile) queue->async([done = addedByItself] { done->set_value(); });
            else addedByItself->set_value();
        }
    };
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "ran");
        std::thread adder;
        std::promise<bool> addedMeanwhile;
        std::promise<void> addedByItself;
        std::promise<void> release;
        // Holds the queue until the probe's item is queued (and cancelled).
        queue.async([gate = release.get_future().share()] { gate.wait(); });
        auto probe = std::make_shared<Probe>();
        probe->queue = &queue;
        probe->adder = &adder;
        probe->addedMeanwhile = &addedMeanwhile;
        probe->addedByItself = &addedByItself;
        auto item = queue.async([probe = std::move(probe)] {});
        if (cancel) item.cancel();
        release.set_value();
        EXPECT_TRUE(addedMeanwhile.get_future().get());
        addedByItself.get_future().wait();
        queue.sync([] {});
        adder.join();
    }
}
