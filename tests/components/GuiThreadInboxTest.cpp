// The GUI thread's inbox: everything posted from background threads runs on
// the GUI thread, in each thread's order, in far fewer events than posts.
#include "components/GuiThreadInbox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

// Closures posted to the inbox run when this thread processes events, and the tests read their
// effects along with the inbox's own counters. One test posts from two threads at once to check
// order, thread and batching; the other posts slow closures to check that a single turn ends
// early.
TEST(GuiThreadInbox, DeliversInOrderOnTheGuiThreadInBatches) {
    GuiThreadInbox inbox;
    constexpr int perThread = 2000;
    std::vector<std::vector<int>> seen(2);
    bool allOnGui = true;
    QThread* gui = QThread::currentThread();
    std::vector<std::thread> senders;
    for (int t = 0; t < 2; ++t)
        senders.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i)
                inbox.post([&, t, i] {
                    // The flag and the lists have no lock; they rely on every closure running on
                    // the GUI thread.
                    allOnGui = allOnGui && QThread::currentThread() == gui;
                    seen[size_t(t)].push_back(i);
                });
        });
    // Both senders finish before any event is processed, so posts pile up.
    for (auto& sender : senders)
        sender.join();
    QElapsedTimer clock;
    clock.start();
    while (inbox.delivered() < 2 * perThread && clock.elapsed() < 10'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_EQ(inbox.delivered(), 2 * perThread);
    EXPECT_TRUE(allOnGui);
    for (const auto& list : seen) {
        ASSERT_EQ(list.size(), size_t(perThread));
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
    }
    // 4000 deliveries must take fewer than 400 batches.
    EXPECT_LT(inbox.batches(), inbox.delivered() / 10);
}

TEST(GuiThreadInbox, LongBatchesYieldToTheEventLoop) {
    GuiThreadInbox inbox;
    int ran = 0;
    for (int i = 0; i < 40; ++i)
        inbox.post([&] {
            QElapsedTimer busy;
            busy.start();
            while (busy.elapsed() < 1) {
            }
            ++ran;
        });
    // One turn runs only a few milliseconds' worth; the rest follows.
    QCoreApplication::sendPostedEvents(&inbox);
    // Forty closures of about a millisecond each exceed one turn's share, so some must run and
    // some must remain.
    EXPECT_GT(ran, 0);
    EXPECT_LT(ran, 40);
    QElapsedTimer clock;
    clock.start();
    while (ran < 40 && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(ran, 40);
}
