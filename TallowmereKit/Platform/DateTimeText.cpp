// DateTimeText: see DateTimeText.h.
#include "Platform/DateTimeText.h"

#include "Platform/Calendar.h"

#include <unicode/datefmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace DateTimeText {

// Words an instant for the locale and zone named by the given calendar. Both functions build a
// fresh ICU format on each call, give it the calendar's zone, then format the instant in
// milliseconds. They share no state and differ only in whether the date is included.
QString mediumDateShortTime(double instant, const Calendar& calendar)
{
    const icu::Locale locale = icu::Locale::createFromName(calendar.localeName().toUtf8().constData());
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort, locale));
    if (!format) return QString();
    const QString zone = calendar.timeZoneID();
    // The format takes ownership of the new zone. Without this step it would use ICU's default
    // zone, and the hour could be wrong for this calendar.
    format->adoptTimeZone(icu::TimeZone::createTimeZone(
        icu::UnicodeString(reinterpret_cast<const UChar*>(zone.utf16()), int32_t(zone.size()))));
    icu::UnicodeString text;
    format->format(instant * 1000.0, text);
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

QString shortTime(double instant, const Calendar& calendar)
{
    const icu::Locale locale = icu::Locale::createFromName(calendar.localeName().toUtf8().constData());
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale));
    if (!format) return QString();
    const QString zone = calendar.timeZoneID();
    format->adoptTimeZone(icu::TimeZone::createTimeZone(
        icu::UnicodeString(reinterpret_cast<const UChar*>(zone.utf16()), int32_t(zone.size()))));
    icu::UnicodeString text;
    // ICU expects milliseconds, so 90 seconds is passed as 90,000.
    format->format(instant * 1000.0, text);
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace DateTimeText
