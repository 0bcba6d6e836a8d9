/*
 * Checks how NotificationCenter delivers posts and how an observer's token ends its registration.
 * Observers run on the posting thread, and destroying or resetting the token removes them. Removal
 * from another thread must wait for a running call, while removal from inside the observer itself
 * must not block.
 */
#include "Platform/NotificationCenter.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

TEST(NotificationCenter, DeliversByNameInOrderOnThePostersThread) {
    NotificationCenter center;
    std::vector<QString> seen;
    const auto poster = std::this_thread::get_id();
    auto a = center.addObserver(QStringLiteral("a"), [&](const QString& name, const QVariantMap& payload) {
        EXPECT_EQ(std::this_thread::get_id(), poster);
        seen.push_back(name + QLatin1Char('=') + payload.value(QStringLiteral("k")).toString());
    });
    // An empty name subscribes to every post. This observer was added second, so "all:a" comes
    // after "a=1", and the post of "b" reaches it alone.
    auto all = center.addObserver(QString(), [&](const QString& name, const QVariantMap&) {
        seen.push_back(QStringLiteral("all:") + name);
    });
    center.post(QStringLiteral("a"), {{QStringLiteral("k"), QStringLiteral("1")}});
    center.post(QStringLiteral("b"));
    EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("a=1"), QStringLiteral("all:a"), QStringLiteral("all:b")}));
}

TEST(NotificationCenter, ARemovedObserverIsNeverCalledAgain) {
    NotificationCenter center;
    int calls = 0;
    {
        auto token = center.addObserver(QStringLiteral("n"), [&](const QString&, const QVariantMap&) { ++calls; });
        center.post(QStringLiteral("n"));
    }
    center.post(QStringLiteral("n"));
    EXPECT_EQ(calls, 1);

    // An observer may remove itself while it runs.
    ObserverToken self;
    // The token is declared before the lambda that captures it by reference. The first post below
    // raises calls from 1 to 2 and removes the observer, so the second post adds nothing.
    self = center.addObserver(QStringLiteral("n"), [&](const QString&, const QVariantMap&) {
        ++calls;
        self.reset();
    });
    center.post(QStringLiteral("n"));
    center.post(QStringLiteral("n"));
    EXPECT_EQ(calls, 2);
}

TEST(NotificationCenter, RemovalWaitsForACallInProgressOnAnotherThread) {
    NotificationCenter center;
    std::atomic<bool> inside{false}, release{false}, finished{false};
    auto token = center.addObserver(QStringLiteral("slow"), [&](const QString&, const QVariantMap&) {
        inside = true;
        while (!release) std::this_thread::yield();
        finished = true;
    });
    std::thread poster([&] { center.post(QStringLiteral("slow")); });
    while (!inside) std::this_thread::yield();
    // The observer is known to be inside its call by now. Whether reset runs before or after
    // release is set, it may return only once the call has ended, so finished must read true.
    std::thread remover([&] { token.reset(); EXPECT_TRUE(finished.load()); });
    release = true;
    remover.join();
    poster.join();
}
