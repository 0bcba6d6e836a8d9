#include "search/DateGrouping.h"

#include <QHashFunctions>

const DateBucket DateBucket::today{{Kind::Case::today}, QStringLiteral("Today"), 0};
const DateBucket DateBucket::yesterday{{Kind::Case::yesterday}, QStringLiteral("Yesterday"), 1};
const DateBucket DateBucket::previous7Days{{Kind::Case::previous7Days}, QStringLiteral("Previous 7 Days"), 2};
const DateBucket DateBucket::previous30Days{{Kind::Case::previous30Days}, QStringLiteral("Previous 30 Days"), 3};
const DateBucket DateBucket::older{{Kind::Case::older}, QStringLiteral("Older"), 999999};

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
    using Unit = Calendar::Unit;
    const Calendar::Components reference = calendar.components(referenceDate);
    const auto dayStart = calendar.date(reference.year, reference.month, reference.day);
    if (!dayStart) return DateBucket::older;
    if (date >= *dayStart || calendar.isSameDay(date, referenceDate)) return DateBucket::today;
    if (auto dayBefore = calendar.adding(Unit::day, -1, referenceDate); dayBefore && calendar.isSameDay(date, *dayBefore))
        return DateBucket::yesterday;
    const auto weekAgo = calendar.adding(Unit::day, -7, *dayStart);
    if (!weekAgo) return DateBucket::older;
    if (date >= *weekAgo) return DateBucket::previous7Days;
    const auto monthAgo = calendar.adding(Unit::day, -30, *dayStart);
    if (!monthAgo) return DateBucket::older;
    if (date >= *monthAgo) return DateBucket::previous30Days;
    const auto yearAgo = calendar.adding(Unit::year, -1, *dayStart);
    if (!yearAgo) return DateBucket::older;
    if (date < *yearAgo) return DateBucket::older;

    const Calendar::Components parts = calendar.components(date);
    static const QStringList english{"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
    const int index = std::clamp(parts.month - 1, 0, 11);
    const QStringList symbols = calendar.monthSymbols();
    const bool usable = symbols.size() == 12 && !symbols.first().startsWith(QLatin1String("M0"));
    return DateBucket::month(parts.year, parts.month, usable ? symbols[index] : english[index], reference.year);
}

} // namespace DateGrouping
