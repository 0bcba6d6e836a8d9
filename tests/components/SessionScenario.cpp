// Child-process scenarios in a private session bus and X server.
#include "SessionScenario.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <cstdio>

namespace SessionScenario {

namespace {
QMap<QString, Body>& registry() {
    static QMap<QString, Body> bodies;
    return bodies;
}
} // namespace

bool add(const char* name, Body body) {
    registry().insert(QString::fromLatin1(name), std::move(body));
    return true;
}

std::optional<int> runRequested() {
    const QString name = qEnvironmentVariable("TALLOWMERE_TEST_SCENARIO");
    if (name.isEmpty())
        return std::nullopt;
    std::printf("scenario: %s started\n", qPrintable(name));
    std::fflush(stdout);
    const auto found = registry().constFind(name);
    if (found == registry().constEnd()) {
        std::printf("FAIL: no scenario named %s\n", qPrintable(name));
        return 1;
    }
    const int code = (*found)();
    std::fflush(stdout);
    return code;
}

QStringList Outcome::failures() const {
    QStringList lines;
    for (const QString& line : output.split(u'\n'))
        if (line.startsWith(QLatin1String("FAIL: ")))
            lines << line.mid(6);
    return lines;
}

Outcome run(const QString& name, bool display, const QStringList& environment, int timeoutSeconds) {
    Outcome outcome;
    const QString session = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
    if (session.isEmpty()) {
        outcome.skipReason = QStringLiteral("dbus-run-session is not installed (package dbus-bin)");
        return outcome;
    }
    QStringList arguments{QStringLiteral("--")};
    if (display) {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        if (xvfb.isEmpty()) {
            outcome.skipReason = QStringLiteral("xvfb-run is not installed (package xvfb)");
            return outcome;
        }
        arguments << xvfb << QStringLiteral("-a") << QStringLiteral("-s") << QStringLiteral("-screen 0 1024x768x24");
    }
    arguments << QCoreApplication::applicationFilePath();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    env.insert(QStringLiteral("TALLOWMERE_TEST_SCENARIO"), name);
    if (display) {
        env.remove(QStringLiteral("DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }
    // A child's leaks at exit are not what its checks are about.
    const QString sanitizer = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), sanitizer + (sanitizer.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
    for (const QString& pair : environment)
        env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(session, arguments);
    if (!child.waitForStarted(30'000)) {
        outcome.skipReason = QStringLiteral("dbus-run-session did not start: ") + child.errorString();
        return outcome;
    }
    if (!child.waitForFinished(timeoutSeconds * 1000)) {
        child.kill();
        child.waitForFinished(5000);
        outcome.output = QString::fromUtf8(child.readAll());
        outcome.exitCode = -1;
        return outcome;
    }
    outcome.output = QString::fromUtf8(child.readAll());
    outcome.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    if (!outcome.output.contains(QStringLiteral("scenario: ") + name + QStringLiteral(" started"))) {
        // The session or the X server never came up.
        outcome.skipReason = QStringLiteral("the private session could not be started: ") + outcome.output.trimmed().left(400);
    } else if (outcome.exitCode == skipped) {
        for (const QString& line : outcome.output.split(u'\n'))
            if (line.startsWith(QLatin1String("SKIP: ")))
                outcome.skipReason = line.mid(6);
        if (outcome.skipReason.isEmpty())
            outcome.skipReason = QStringLiteral("the scenario was skipped");
    }
    return outcome;
}

void Checks::expect(bool condition, const QString& what) {
    std::printf("%s: %s\n", condition ? "ok" : "FAIL", qPrintable(what));
    std::fflush(stdout);
    if (!condition)
        ++failed;
}

bool waitFor(const std::function<bool()>& condition, double seconds) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > qint64(seconds * 1000))
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

} // namespace SessionScenario
