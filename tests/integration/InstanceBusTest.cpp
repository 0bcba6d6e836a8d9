// The messages between copies of the application on a private bus: the
// first copy takes URLs and dropped files from a second copy's calls only,
// never from a signal another connection broadcasts.
#include "PrivateBus.h"

#include "shell/InstanceBus.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <gtest/gtest.h>

TEST(InstanceBus, TakesHandOffsFromCallsAndIgnoresBroadcastSignals) {
    PrivateBus daemon;
    if (!daemon.isUp()) GTEST_SKIP() << "no dbus-daemon to start";
    QDBusConnection first = daemon.connect(QStringLiteral("instance-first"));
    QDBusConnection other = daemon.connect(QStringLiteral("instance-other"));
    ASSERT_TRUE(first.isConnected() && other.isConnected());
    InstanceBus bus;
    ASSERT_TRUE(bus.listen(first));
    EXPECT_TRUE(other.interface()->isServiceRegistered(QLatin1String(InstanceBus::serviceName)));
    QList<QStringList> urls, drops;
    QObject::connect(&bus, &InstanceBus::openURL, [&](const QStringList& list) { urls << list; });
    QObject::connect(&bus, &InstanceBus::dropFiles, [&](const QStringList& list) { drops << list; });

    // Broadcast by another connection: ignored. Sent before the calls below
    // on the same connection, so they reach the first copy first.
    for (const char* name : {"openURL", "dropFiles"}) {
        QDBusMessage forged = QDBusMessage::createSignal(QLatin1String(InstanceBus::path),
                                                         QLatin1String(InstanceBus::interface), QLatin1String(name));
        forged << QStringList{QStringLiteral("tallowmere://open?path=/tmp/forged.sh")};
        ASSERT_TRUE(other.send(forged));
    }
    const QStringList handed{QStringLiteral("tallowmere://window")};
    const QStringList dropped{QStringLiteral("/tmp/dropped.txt")};
    ASSERT_TRUE(InstanceBus::sendHandOff(QString(), handed, other));
    ASSERT_TRUE(InstanceBus::sendDrop(dropped, other));
    // The calls were answered; their work follows on the event loop.
    QElapsedTimer clock;
    clock.start();
    while ((urls.isEmpty() || drops.isEmpty()) && clock.elapsed() < 20'000) QCoreApplication::processEvents();
    EXPECT_EQ(urls, QList<QStringList>{handed});
    EXPECT_EQ(drops, QList<QStringList>{dropped});

    // A second first copy cannot take the name.
    QDBusConnection third = daemon.connect(QStringLiteral("instance-third"));
    InstanceBus rival;
    EXPECT_FALSE(rival.listen(third));
}
