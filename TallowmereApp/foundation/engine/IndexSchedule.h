// Keeps indexing to the user's indexing hours: outside the daily window the
// engine is held until the window next opens. The schedule re-checks one
// second after each opening or closing, when the computer wakes (logind's
// PrepareForSleep(false)), when the wall clock is set (a timerfd cancelled on
// set), when the time zone changes (/etc/localtime) and at local midnight,
// and reports each change of the held-until moment to its owner, which hands
// it to Engine::setHeldUntil(). Main thread only.
#pragma once

#include "index/IndexHours.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

class QFileSystemWatcher;
class QSocketNotifier;

class IndexSchedule : public QObject {
    Q_OBJECT
public:
    struct Clock {
        std::function<double()> now;  // seconds since 1970; the system clock when unset
        QString timeZone;             // IANA zone; the system's when empty
    };

    IndexSchedule(std::optional<IndexHours> hours, std::function<void(std::optional<double>)> onChange,
                  std::function<void(const QString&)> log = {}, Clock clock = {});
    ~IndexSchedule() override;

    // Absent while indexing may run; else when the window next opens.
    std::optional<double> waitsUntil() const { return m_waitsUntil; }
    // "schedule: indexing waits until 18:00": the time alone, in its short
    // form, in `timeZone` (empty: the system's).
    static QString waitLine(double until, const QString& timeZone = {});
    // When the window timer fires next (seconds since 1970), for tests.
    std::optional<double> armedFor() const { return m_armedFor; }

public Q_SLOTS:
    void reevaluate();

private Q_SLOTS:
    void prepareForSleep(bool sleeping);

private:
    double now() const;
    bool inside(double moment) const;
    void schedule();
    void scheduleMidnight();
    void watchSystem();

    std::optional<IndexHours> m_hours;
    std::function<void(std::optional<double>)> m_onChange;
    std::function<void(const QString&)> m_log;
    Clock m_clock;
    std::optional<double> m_waitsUntil;
    std::optional<double> m_armedFor;
    QTimer m_timer;
    QTimer m_midnight;
    int m_clockDescriptor = -1;
    QSocketNotifier* m_clockNotifier = nullptr;
    QFileSystemWatcher* m_zoneWatcher = nullptr;
};
