// IndexSchedule: see IndexSchedule.h.
#include "engine/IndexSchedule.h"

#include "Platform/ClockChanges.h"

#include <QDBusConnection>
#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLocale>
#include <QSocketNotifier>
#include <QTimeZone>
#include <unicode/timezone.h>
#include <unistd.h>

// Holds indexing outside the configured hours by keeping one value, the moment until which work
// waits, and reporting it only when it changes. Timers, wake-ups, clock changes and zone changes
// lead to reevaluate(), which computes that moment afresh and re-arms the window timer, so an
// early or repeated trigger does no harm. The constructor sets the first value without calling the
// change callback, so the owner reads waitsUntil() once after construction. A supplied clock
// function turns off the midnight timer and the system notices.
QString IndexSchedule::waitLine(double until, const QString& timeZone) {
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(
        qint64(until * 1000), timeZone.isEmpty() ? QTimeZone::systemTimeZone() : QTimeZone(timeZone.toUtf8()));
    return QStringLiteral("schedule: indexing waits until ") + QLocale().toString(when.time(), QLocale::ShortFormat);
}

IndexSchedule::IndexSchedule(std::optional<IndexHours> hours, std::function<void(std::optional<double>)> onChange,
                             std::function<void(const QString&)> log, Clock clock)
    : m_hours(hours), m_onChange(std::move(onChange)), m_log(std::move(log)), m_clock(std::move(clock)) {
    m_timer.setSingleShot(true);
    m_midnight.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &IndexSchedule::reevaluate);
    connect(&m_midnight, &QTimer::timeout, this, [this] {
        reevaluate();
        scheduleMidnight();
    });
    const double moment = now();
    if (m_hours && !inside(moment)) m_waitsUntil = m_hours->nextChange(moment, m_clock.timeZone);
    schedule();
    scheduleMidnight();
    if (!m_clock.now) watchSystem();
}

// The descriptor stays at -1 when none was opened, and then there is nothing to close.
IndexSchedule::~IndexSchedule() {
    if (m_clockDescriptor >= 0) ::close(m_clockDescriptor);
}

double IndexSchedule::now() const {
    return m_clock.now ? m_clock.now() : double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

bool IndexSchedule::inside(double moment) const { return !m_hours || m_hours->contains(moment, m_clock.timeZone); }

// The timer is re-armed before the comparison, so the next edge is armed even when the held-until
// moment is the same and no callback runs. The new value is stored before the callback, so an
// owner that calls waitsUntil() from it sees the same moment.
void IndexSchedule::reevaluate() {
    const double moment = now();
    std::optional<double> next;
    if (m_hours && !inside(moment)) next = m_hours->nextChange(moment, m_clock.timeZone);
    schedule();
    if (next == m_waitsUntil) return;
    m_waitsUntil = next;
    if (m_log) {
        if (!next) {
            m_log(QStringLiteral("schedule: indexing may run"));
        } else {
            m_log(waitLine(*next, m_clock.timeZone));
        }
    }
    if (m_onChange) m_onChange(next);
}

// Without hours, or without a next change, no timer runs and armedFor() is empty. For a change at
// 64800 and a present moment of 64790, the timer is armed for 64801 and runs 11000 ms. Waits are
// capped at 24 hours; a timer cut short by the cap only leads to another check, which arms it
// again.
void IndexSchedule::schedule() {
    m_timer.stop();
    m_armedFor.reset();
    if (!m_hours) return;
    const std::optional<double> change = m_hours->nextChange(now(), m_clock.timeZone);
    if (!change) return;
    m_armedFor = *change + 1;
    m_timer.start(int(std::clamp((*m_armedFor - now()) * 1000.0, 0.0, 86'400'000.0)));
}

// At 23:59:50 the wait is 10000 + 1000 = 11000 ms, which lands one second into the new day. The
// upper bound is 25 hours, room for a day lengthened by a clock change. The timer is single-shot,
// so its handler must call this again.
void IndexSchedule::scheduleMidnight() {
    if (!m_hours || m_clock.now) return;
    const QDateTime current = QDateTime::currentDateTime();
    const QDateTime midnight(current.date().addDays(1), QTime(0, 0));
    m_midnight.start(int(std::clamp(double(current.msecsTo(midnight)) + 1000.0, 1000.0, 90'000'000.0)));
}

void IndexSchedule::prepareForSleep(bool sleeping) {
    // Only waking matters: timers may not have counted the time spent asleep.
    if (!sleeping) reevaluate();
}

// The system's notices; absent ones (no system bus, no timerfd) are skipped.
void IndexSchedule::watchSystem() {
    QDBusConnection::systemBus().connect(QStringLiteral("org.freedesktop.login1"),
                                         QStringLiteral("/org/freedesktop/login1"),
                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                         QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
    m_clockDescriptor = ClockChanges::open();
    if (m_clockDescriptor >= 0) {
        m_clockNotifier = new QSocketNotifier(m_clockDescriptor, QSocketNotifier::Read, this);
        connect(m_clockNotifier, &QSocketNotifier::activated, this, [this] {
            // Both timers count a duration, not a wall-clock moment, so setting the clock makes
            // their remaining time wrong and both are armed again.
            if (ClockChanges::acknowledge(m_clockDescriptor)) {
                reevaluate();
                scheduleMidnight();
            }
        });
    }
    // /etc/localtime is usually a link that is replaced: watch its folder.
    m_zoneWatcher = new QFileSystemWatcher({QStringLiteral("/etc")}, this);
    connect(m_zoneWatcher, &QFileSystemWatcher::directoryChanged, this,
            [this, lastTarget = QFileInfo(QStringLiteral("/etc/localtime")).symLinkTarget()]() mutable {
        const QString target = QFileInfo(QStringLiteral("/etc/localtime")).symLinkTarget();
        // Any change to an entry in /etc arrives here; only a different link target means a new
        // zone.
        if (target == lastTarget) return;
        lastTarget = target;
        // ICU keeps the zone it read at start; it must look again.
        icu::TimeZone::adoptDefault(icu::TimeZone::detectHostTimeZone());
        reevaluate();
        scheduleMidnight();
    });
}
