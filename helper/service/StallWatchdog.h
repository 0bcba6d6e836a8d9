// index-service's watchdog: a thread that watches the reading marker and,
// when one file holds the helper up longer than the stall limit, marks that
// file stopped (on a connection of its own), names it in a "stopped" event and
// ends the process with status 75. The service owns it and stops it before
// its events and log go, so no marking or ending comes out of the process's
// teardown.
#pragma once

#include <QString>
#include <condition_variable>
#include <mutex>
#include <thread>

class ServiceEvents;
class ServiceLog;

class StallWatchdog {
public:
    static constexpr int exitStoppedOnFile = 75;

    StallWatchdog() = default;
    // Stops the watch (see stop()).
    ~StallWatchdog();
    StallWatchdog(const StallWatchdog&) = delete;
    StallWatchdog& operator=(const StallWatchdog&) = delete;

    // `codeIndexFile` is the code index's file (empty without one): its
    // events carry "code": true. `events` and `log` must outlive the watch
    // (until stop()). Once.
    void start(double limitSeconds, const QString& codeIndexFile, ServiceEvents& events, ServiceLog& log);
    // Ends the watch and waits for its thread: once this returns, nothing is
    // marked or ended by it. A file it is already marking still ends the
    // process. Does nothing before start() or again.
    void stop();

private:
    void watch(double limitSeconds, const QString& codeIndexFile, ServiceEvents& events, ServiceLog& log);

    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};
