// The shared number, byte-count and date texts.
#include "components/Formatters.h"

#include "Platform/Calendar.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <array>
#include <charconv>
#include <cmath>

namespace Formatters {

// Turns counts, sizes, dates and doubles into display text. Counts and sizes read the default
// QLocale afresh on each call, while the one-argument date call keeps one calendar for the process
// and a cache of days per thread, handing misses to the two-argument overload. Doubles go through
// std::to_chars, so no locale affects them.
QString groupedInteger(qint64 value) {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(value);
}

QString byteCount(qint64 bytes) {
    const QLocale locale;
    if (bytes == 0)
        return QStringLiteral("Zero KB");
    const bool negative = bytes < 0;
    const double magnitude = std::fabs(double(bytes));
    const QString sign = negative ? QStringLiteral("-") : QString();
    if (magnitude < 1000)
        return sign + QString::number(qint64(magnitude)) + (magnitude == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes"));
    static constexpr std::array<const char*, 5> units{"KB", "MB", "GB", "TB", "PB"};
    static constexpr std::array<int, 5> digits{0, 1, 2, 2, 2};
    double value = magnitude / 1000.0;
    size_t unit = 0;
    for (;;) {
        const double scale = std::pow(10.0, digits[unit]);
        const double rounded = std::round(value * scale) / scale;
        // The rounded value is tested but the unrounded one divided, so rounding never compounds:
        // 999,950 bytes is 999.95 KB, rounds to 1000, and becomes 0.99995 MB, shown as "1 MB". PB
        // is the last unit and may reach 1,000 or more.
        if (rounded >= 1000.0 && unit + 1 < units.size()) {
            value /= 1000.0;
            ++unit;
            continue;
        }
        QString number = locale.toString(rounded, 'f', digits[unit]);
        // Without this test "100 KB" would lose its zeros too.
        if (digits[unit] > 0) {
            const QString point = locale.decimalPoint();
            while (number.endsWith(u'0'))
                number.chop(1);
            if (number.endsWith(point))
                number.chop(point.size());
        }
        return sign + number + u' ' + QLatin1String(units[unit]);
    }
}

QString abbreviatedDate(double secondsSince1970) {
    static const Calendar calendar = Calendar::current();
    // An ICU formatter costs tens of microseconds to make; rows of one day
    // share the text, so each thread keeps the days it has formatted.
    thread_local QHash<qint64, QString> days;
    // Floor rather than a plain cast, which would move times just before 1970 forward: -0.0005 s
    // becomes -1 ms and keeps its own day.
    const qint64 day = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(secondsSince1970 * 1000.0))).date().toJulianDay();
    if (auto found = days.constFind(day); found != days.constEnd())
        return *found;
    // Emptied as a whole, so a thread holds at most 4,097 days.
    if (days.size() > 4096)
        days.clear();
    const QString text = abbreviatedDate(secondsSince1970, calendar);
    days.insert(day, text);
    return text;
}

QString abbreviatedDate(double secondsSince1970, const Calendar& calendar) {
    return calendar.mediumDate(secondsSince1970, calendar.localeName());
}

QString shortestDouble(double value) {
    // NaN and infinities leave first, since "inf" has neither a point nor an "e" and would gain
    // ".0" below.
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    char buffer[64];
    // Plain digits between 1e-4 and 2^53, exponent form outside, as the
    // shortest text that reads back as the same value.
    const double magnitude = std::fabs(value);
    const bool plain = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 9007199254740992.0);
    const auto result = plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                              : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

} // namespace Formatters
