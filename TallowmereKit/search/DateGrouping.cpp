/*
 * Sorts points in time into list sections relative to a reference date. The free bucket() answers
 * through a Bucketer kept per thread and rebuilds it when the reference or the calendar settings
 * differ. The Bucketer turns the reference into a few boundaries once, then tests a date against
 * them from newest to oldest, so the first test that holds decides the section. Dates beyond
 * thirty days but within the year go to monthOf(), which remembers the bounds of the last month it
 * answered.
 */
#include "search/DateGrouping.h"

#include <QHashFunctions>

#include <memory>

const DateBucket DateBucket::today{{Kind::Case::today}, QStringLiteral("Today"), 0};
const DateBucket DateBucket::yesterday{{Kind::Case::yesterday}, QStringLiteral("Yesterday"), 1};
const DateBucket DateBucket::previous7Days{{Kind::Case::previous7Days}, QStringLiteral("Previous 7 Days"), 2};
const DateBucket DateBucket::previous30Days{{Kind::Case::previous30Days}, QStringLiteral("Previous 30 Days"), 3};
// Sorts after every month section: even January of year 0 gets 4 + 999900 + 11 = 999915.
const DateBucket DateBucket::older{{Kind::Case::older}, QStringLiteral("Older"), 999999};

// Newer months get smaller indexes, all above the fixed sections 0 to 3: March 2024 gives 797513,
// February 2024 gives 797514 and December 2023 gives 797604. The title carries the year unless it
// is the reference year.
DateBucket DateBucket::month(int year, int month, const QString& name, int currentYear) {
    const QString title = year == currentYear ? name : name + QLatin1Char(' ') + QString::number(year);
    return DateBucket{{Kind::Case::month, year, month, name}, title, 4 + (9999 - year) * 100 + (12 - month)};
}

size_t qHash(const DateBucket& bucket, size_t seed) noexcept {
    return qHashMulti(seed, int(bucket.kind.kind), bucket.kind.year, bucket.kind.month, bucket.kind.name,
                      bucket.title, bucket.sortIndex);
}

namespace DateGrouping {

DateBucket bucket(double date, double referenceDate, const Calendar& calendar) {
    // Grouping asks for every row against the same reference date: keep the
    // boundaries of the last reference and calendar on this thread.
    struct Cached {
        double reference = 0;
        std::unique_ptr<Calendar> calendar;
        std::unique_ptr<Bucketer> bucketer;
    };
    thread_local Cached cached;
    // On a thread's first call the empty bucketer ends the test before the null calendar is
    // dereferenced.
    if (!cached.bucketer || cached.reference != referenceDate || cached.calendar->timeZoneID() != calendar.timeZoneID()
        || cached.calendar->localeName() != calendar.localeName()
        || cached.calendar->firstWeekday() != calendar.firstWeekday()) {
        // The Bucketer refers to the cached calendar, so it has to go before that calendar is
        // replaced.
        cached.bucketer.reset();
        cached.calendar = std::make_unique<Calendar>(calendar);
        cached.bucketer = std::make_unique<Bucketer>(referenceDate, *cached.calendar);
        cached.reference = referenceDate;
    }
    return cached.bucketer->bucket(date);
}

// Keeps a reference to the calendar, which must outlive this object. If a boundary cannot be
// computed, m_valid stays false and every date is answered as older.
Bucketer::Bucketer(double referenceDate, const Calendar& calendar) : m_calendar(calendar) {
    using Unit = Calendar::Unit;
    const Calendar::Components reference = calendar.components(referenceDate);
    m_referenceYear = reference.year;
    const auto dayStart = calendar.date(reference.year, reference.month, reference.day);
    if (!dayStart) return;
    const auto weekAgo = calendar.adding(Unit::day, -7, *dayStart);
    const auto monthAgo = calendar.adding(Unit::day, -30, *dayStart);
    const auto yearAgo = calendar.adding(Unit::year, -1, *dayStart);
    if (!weekAgo || !monthAgo || !yearAgo) return;
    m_dayStart = *dayStart;
    m_weekAgo = *weekAgo;
    m_monthAgo = *monthAgo;
    m_yearAgo = *yearAgo;
    // Optional: without it, yesterday's dates fall through to the previous 7 days.
    if (const auto dayBefore = calendar.adding(Unit::day, -1, referenceDate)) {
        const Calendar::Components before = calendar.components(*dayBefore);
        m_yesterdayStart = calendar.date(before.year, before.month, before.day);
    }
    static const QStringList english{"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
    const QStringList symbols = calendar.monthSymbols();
    // Names such as M01 are numbered placeholders rather than words, so the English list replaces
    // them. Either list has exactly 12 entries.
    const bool usable = symbols.size() == 12 && !symbols.first().startsWith(QLatin1String("M0"));
    m_monthNames = usable ? symbols : english;
    m_valid = true;
}

DateBucket Bucketer::bucket(double date) const {
    if (!m_valid) return DateBucket::older;
    // Has no upper bound, so dates after the reference day land here too.
    if (date >= m_dayStart) return DateBucket::today;
    // Yesterday is the calendar day before the reference date; the day may
    // start after the week's bound across a clock change, so it goes first.
    if (m_yesterdayStart && date >= *m_yesterdayStart) return DateBucket::yesterday;
    if (date >= m_weekAgo) return DateBucket::previous7Days;
    if (date >= m_monthAgo) return DateBucket::previous30Days;
    if (date < m_yearAgo) return DateBucket::older;
    return monthOf(date);
}

// Writes the remembered month although const, so one Bucketer must not serve two threads at once.
DateBucket Bucketer::monthOf(double date) const {
    if (date >= m_monthStart && date < m_monthEnd) return m_month;
    const Calendar::Components parts = m_calendar.components(date);
    const int index = std::clamp(parts.month - 1, 0, 11);
    m_month = DateBucket::month(parts.year, parts.month, m_monthNames[index], m_referenceYear);
    const auto start = m_calendar.date(parts.year, parts.month, 1);
    const auto end = parts.month == 12 ? m_calendar.date(parts.year + 1, 1, 1) : m_calendar.date(parts.year, parts.month + 1, 1);
    if (start && end) {
        m_monthStart = *start;
        m_monthEnd = *end;
    } else {
        // An empty range matches no date, so the next call works the month out again.
        m_monthStart = 0;
        m_monthEnd = -1;
    }
    return m_month;
}

} // namespace DateGrouping
