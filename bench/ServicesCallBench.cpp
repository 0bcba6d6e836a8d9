// One Services entry over the session bus: the application's bus object
// served on a private dbus-daemon of the benchmark's own, over a host that
// records what the entry reaches, and "stageFilesService" for one file
// called from another connection in the same process, timed from the call
// to its reply (call_us) and to the stage toast (toast_us). The floor is the
// daemon's own org.freedesktop.DBus.GetId on the same bus, called the same
// way; `ratio` is the entry's round trip over the floor's.
#include "WidgetBenchMain.h"

#include "IntegrationFakes.h"
#include "integration/IntegrationBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <benchmark/benchmark.h>

namespace {

// A bus daemon of the benchmark's own, ended with it.
class PrivateBus {
public:
    PrivateBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) return;
        m_daemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (!m_daemon.waitForStarted(5000)) return;
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(5000)) {}
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        for (const QString& name : m_names) QDBusConnection::disconnectFromBus(name);
        if (m_daemon.state() == QProcess::NotRunning) return;
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000)) m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
    bool isUp() const { return !m_address.isEmpty(); }
    QDBusConnection connect(const QString& name)
    {
        m_names << name;
        return QDBusConnection::connectToBus(m_address, name);
    }

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};

// Sends `message` and runs this thread's events until its reply arrives: the
// service answers on this thread, and both calls wait the same way.
QDBusMessage roundTrip(const QDBusConnection& client, const QDBusMessage& message)
{
    QDBusPendingCallWatcher watcher(client.asyncCall(message, 10'000));
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    if (!watcher.isFinished()) loop.exec();
    return watcher.reply();
}

// Round trips per figure: enough for a stable mean, short on a slow machine.
constexpr int calls = 2000;

void ServicesStageOneFile(benchmark::State& state)
{
    PrivateBus bus;
    if (!bus.isUp()) {
        state.SkipWithError("no dbus-daemon to start");
        return;
    }
    QDBusConnection server = bus.connect(QStringLiteral("bench-server"));
    QDBusConnection client = bus.connect(QStringLiteral("bench-client"));
    RecordingHost fake;
    QElapsedTimer clock;
    qint64 toastAt = -1;
    fake.toasts = [&](const QString&, const QString&) { toastAt = clock.nsecsElapsed(); };
    IntegrationBus service(fake.host());
    QString error;
    if (!service.publish(server, &error)) {
        state.SkipWithError(("cannot publish the service: " + error).toStdString().c_str());
        return;
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("report.pdf"));
    QFile(file).open(QIODevice::WriteOnly);

    QDBusMessage stage = QDBusMessage::createMethodCall(IntegrationBus::serviceName, IntegrationBus::objectPath,
                                                        IntegrationBus::servicesInterface, QStringLiteral("stageFilesService"));
    stage.setArguments({QStringList{file}});
    const QDBusMessage getId = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("GetId"));

    double callTotal = 0, toastTotal = 0, floorTotal = 0;
    for (auto _ : state) {
        for (int i = 0; i < calls; ++i) {
            fake.log.clear();
            toastAt = -1;
            clock.start();
            const QDBusMessage reply = roundTrip(client, stage);
            const qint64 replied = clock.nsecsElapsed();
            if (reply.type() != QDBusMessage::ReplyMessage || toastAt < 0) {
                state.SkipWithError(("the stage call failed: " + reply.errorMessage()).toStdString().c_str());
                return;
            }
            callTotal += double(replied) / 1e3;
            toastTotal += double(toastAt) / 1e3;
        }
        for (int i = 0; i < calls; ++i) {
            clock.start();
            const QDBusMessage reply = roundTrip(client, getId);
            floorTotal += double(clock.nsecsElapsed()) / 1e3;
            if (reply.type() != QDBusMessage::ReplyMessage) {
                state.SkipWithError("GetId failed");
                return;
            }
        }
    }
    const double rounds = double(calls) * double(state.iterations());
    state.counters["call_us"] = callTotal / rounds;
    state.counters["toast_us"] = toastTotal / rounds;
    state.counters["floor_us"] = floorTotal / rounds;
    state.counters["ratio"] = callTotal / floorTotal;
}
BENCHMARK(ServicesStageOneFile)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
