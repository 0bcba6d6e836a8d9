// What the engine's tests share: a scripted fake index service written into
// the test's folder, an engine wired to a captured log and status list, a
// settable clock, and waiting with the main thread's event loop running.
#pragma once

#include "engine/Engine.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <atomic>
#include <memory>
#include <mutex>

// Runs the main thread's events until `done()` holds or `seconds` pass.
template <typename Predicate>
bool waitUntil(Predicate done, double seconds = 10) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > qint64(seconds * 1000)) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

// A stand-in for `furrow index-service`. Launch n (1, 2, ...) records its
// arguments in args.n, FURROW_MODELS in env.n and each command in commands.n;
// it writes one line to standard error, prints events.n when present, exits
// at once with the status in exit.n when present, ignores "stop" when
// ignore-stop.n exists and SIGTERM when ignore-term.n exists.
class FakeHelper {
public:
    explicit FakeHelper(const QString& folder);
    const QString& path() const { return m_path; }
    void set(const QString& name, int launch, const QByteArray& contents) const;
    QByteArray read(const QString& name, int launch) const;
    int launches() const;
    QStringList commands(int launch) const;

private:
    QString m_folder;
    QString m_path;
};

class EngineHarness {
public:
    explicit EngineHarness(const QString& root);
    ~EngineHarness();

    EngineSettings settings;
    EngineHost host;
    std::unique_ptr<Engine> engine;
    std::atomic<double> clock{1'800'000'000.0};
    bool useClock = false;

    // Creates the engine (and an empty main index so start() succeeds).
    Engine& make(std::optional<QString> blocker = std::nullopt, std::optional<double> heldUntil = std::nullopt,
                 bool createIndex = true);

    QStringList logLines() const;
    bool logged(const QString& text) const;
    int loggedCount(const QString& prefix) const;
    std::vector<EngineStatus> posts() const;
    std::vector<double> postTimes() const;

private:
    mutable std::mutex m_lock;
    QStringList m_log;
    std::vector<EngineStatus> m_posts;
    std::vector<double> m_postTimes;
    QElapsedTimer m_timer;
};
