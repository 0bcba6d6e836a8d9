/*
 * Turns instants into calendar dates and back, and words them for a locale, by way of ICU. The
 * constructor sets up one prototype holding the zone, week start and clock-change rules; date
 * calculations work on copies of it, while the formatters take their calendar or zone from it. ICU
 * counts in milliseconds, so instants are multiplied by 1000 on the way in and divided on the way
 * out. Calculations with an optional result give none when ICU reports an error.
 */
#include "Platform/Calendar.h"

#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtintrv.h>
#include <unicode/dtitvfmt.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <cmath>

namespace {

icu::UnicodeString toUnicode(const QString& text) {
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

// ICU's buffer need not end in a null, so the length goes with it; the QString copies the
// characters and may outlive `text`.
QString fromUnicode(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::Locale toLocale(const QString& name) {
    return icu::Locale::createFromName(name.toUtf8().constData());
}

UCalendarDateFields field(Calendar::Unit unit) {
    switch (unit) {
    case Calendar::Unit::day: return UCAL_DATE;
    case Calendar::Unit::weekOfYear: return UCAL_WEEK_OF_YEAR;
    case Calendar::Unit::month: return UCAL_MONTH;
    case Calendar::Unit::year: return UCAL_YEAR;
    }
    return UCAL_DATE;
}

// The zone name the system uses: TZ first, then /etc/timezone or the target
// of /etc/localtime.
QString systemTimeZone() {
    QString zone = qEnvironmentVariable("TZ");
    // POSIX allows a leading colon, so ":Europe/Berlin" becomes "Europe/Berlin".
    if (zone.startsWith(QLatin1Char(':'))) zone.remove(0, 1);
    if (!zone.isEmpty()) return zone;
    QFile file(QStringLiteral("/etc/timezone"));
    if (file.open(QIODevice::ReadOnly)) {
        zone = QString::fromUtf8(file.readAll()).trimmed();
        if (!zone.isEmpty()) return zone;
    }
    const QString target = QFileInfo(QStringLiteral("/etc/localtime")).symLinkTarget();
    const qsizetype at = target.indexOf(QLatin1String("zoneinfo/"));
    // Skips the nine characters of "zoneinfo/": "/usr/share/zoneinfo/Europe/Berlin" gives
    // "Europe/Berlin". When the file is not a link, the target is empty and UTC is used.
    if (at >= 0) return target.mid(at + 9);
    return QStringLiteral("UTC");
}

QString systemLocale() {
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        QString value = qEnvironmentVariable(name);
        // Drops the encoding and the modifier, so "de_DE.UTF-8" gives "de_DE". "C.UTF-8" shrinks
        // to "C", which names no language, and the search moves on to the next variable.
        value = value.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
        if (!value.isEmpty() && value != QLatin1String("C") && value != QLatin1String("POSIX")) return value;
    }
    return QStringLiteral("en_US");
}

} // namespace

Calendar::Calendar(const QString& timeZone, const QString& locale, int firstWeekday)
    : m_timeZone(timeZone), m_locale(locale) {
    UErrorCode status = U_ZERO_ERROR;
    icu::TimeZone* zone = icu::TimeZone::createTimeZone(toUnicode(timeZone));
    // The calendar takes ownership of `zone`, so it must not be deleted here.
    m_prototype = std::make_unique<icu::GregorianCalendar>(zone, toLocale(locale), status);
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        // Keeps m_prototype usable after a failure, since every later call dereferences it.
        // m_timeZone and m_locale still hold the names as given.
        m_prototype = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(), status);
    }
    // ICU numbers weekdays from 1 for Sunday as well, so the cast needs no shift; other values
    // leave the locale's week start.
    if (firstWeekday >= 1 && firstWeekday <= 7) m_prototype->setFirstDayOfWeek(UCalendarDaysOfWeek(firstWeekday));
    // When clocks jump from 2:00 to 3:00, a wall time of 2:30 resolves to 3:00. An hour that
    // occurs twice resolves to its first pass. Clones inherit both settings.
    m_prototype->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    m_prototype->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
}

Calendar::Calendar(const Calendar& other)
    : m_timeZone(other.m_timeZone), m_locale(other.m_locale), m_prototype(other.clone()) {}

Calendar& Calendar::operator=(const Calendar& other) {
    if (this != &other) {
        m_timeZone = other.m_timeZone;
        m_locale = other.m_locale;
        m_prototype = other.clone();
    }
    return *this;
}

// Defined here because the header only forward-declares icu::Calendar, and unique_ptr needs the
// complete type to delete it.
Calendar::~Calendar() = default;

Calendar Calendar::current() {
    return Calendar(systemTimeZone(), systemLocale());
}

// ICU calendars change inside when a time is set or fields are computed, so the const methods must
// never do this on the shared prototype.
std::unique_ptr<icu::Calendar> Calendar::clone() const {
    return std::unique_ptr<icu::Calendar>(m_prototype->clone());
}

int Calendar::firstWeekday() const {
    return int(m_prototype->getFirstDayOfWeek());
}

Calendar::Components Calendar::components(double instant) const {
    auto calendar = clone();
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(instant * 1000.0, status);
    Components parts;
    // The extended year runs on through zero and below without an era, so it identifies a year by
    // itself. ICU months start at 0, hence the + 1 below.
    parts.year = calendar->get(UCAL_EXTENDED_YEAR, status);
    parts.month = calendar->get(UCAL_MONTH, status) + 1;
    parts.day = calendar->get(UCAL_DATE, status);
    return parts;
}

std::optional<double> Calendar::startOfDay(double instant) const {
    return startOf(Unit::day, instant);
}

std::optional<double> Calendar::startOf(Unit unit, double instant) const {
    if (!std::isfinite(instant)) return std::nullopt;
    auto calendar = clone();
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(instant * 1000.0, status);
    const int year = calendar->get(UCAL_EXTENDED_YEAR, status);
    int month = calendar->get(UCAL_MONTH, status);
    int day = calendar->get(UCAL_DATE, status);
    if (U_FAILURE(status)) return std::nullopt;
    if (unit == Unit::weekOfYear) {
        const int weekday = calendar->get(UCAL_DAY_OF_WEEK, status);
        // Days since the week began. With Monday (2) first, a Wednesday (4) gives (4 - 2 + 7) % 7
        // = 2 and a Sunday (1) gives 6; adding 7 keeps the remainder from going negative.
        const int back = (weekday - int(calendar->getFirstDayOfWeek()) + 7) % 7;
        // Clearing drops the time of day, so the result is midnight; the weekday and date had to
        // be read before this.
        calendar->clear();
        calendar->set(UCAL_EXTENDED_YEAR, year);
        calendar->set(UCAL_MONTH, month);
        // For a Wednesday, 1 October, with Monday first, the day becomes -1, which ICU resolves to
        // 29 September.
        calendar->set(UCAL_DATE, day - back);  // lenient: rolls into the previous month
    } else {
        if (unit == Unit::year) month = 0;
        if (unit == Unit::year || unit == Unit::month) day = 1;
        calendar->clear();
        calendar->set(UCAL_EXTENDED_YEAR, year);
        calendar->set(UCAL_MONTH, month);
        calendar->set(UCAL_DATE, day);
    }
    const UDate start = calendar->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return start / 1000.0;
}

std::optional<double> Calendar::adding(Unit unit, int amount, double instant) const {
    if (!std::isfinite(instant)) return std::nullopt;
    auto calendar = clone();
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(instant * 1000.0, status);
    // ICU pins the day to the target month's length: 31 January plus one month is the last day of
    // February. A negative amount moves back.
    calendar->add(field(unit), amount, status);
    const UDate moved = calendar->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return moved / 1000.0;
}

bool Calendar::isSameDay(double a, double b) const {
    return components(a) == components(b);
}

std::optional<double> Calendar::date(int year, int month, int day, int hour, int minute, int second) const {
    // Checked first because a lenient ICU calendar would accept month 13 and roll it into the next
    // January.
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    auto calendar = clone();
    UErrorCode status = U_ZERO_ERROR;
    calendar->clear();
    calendar->set(UCAL_EXTENDED_YEAR, year);
    calendar->set(UCAL_MONTH, month - 1);
    calendar->set(UCAL_DATE, day);
    calendar->set(UCAL_HOUR_OF_DAY, hour);
    calendar->set(UCAL_MINUTE, minute);
    calendar->set(UCAL_SECOND, second);
    const UDate result = calendar->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return result / 1000.0;
}

QStringList Calendar::monthSymbols() const {
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(toLocale(m_locale), status);
    QStringList names;
    if (U_FAILURE(status)) return names;
    int32_t count = 0;
    // The array belongs to `symbols`, so the names are copied out before it goes. The format form
    // is the one used inside a full date, which in some languages differs from the standalone
    // name.
    const icu::UnicodeString* months = symbols.getMonths(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
    for (int32_t i = 0; i < count; ++i) names << fromUnicode(months[i]);
    return names;
}

QString Calendar::mediumDate(double instant, const QString& locale) const {
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, toLocale(locale)));
    if (!format) return QString();
    // Hands over the zone too; without it the date would be worked out in ICU's default zone.
    format->setCalendar(*m_prototype);
    icu::UnicodeString text;
    format->format(instant * 1000.0, text);
    return fromUnicode(text);
}

QString Calendar::mediumDateInterval(double from, double to, const QString& locale) const {
    UErrorCode status = U_ZERO_ERROR;
    // "yMMMd" is the skeleton of the medium date style: abbreviated month, day, year.
    std::unique_ptr<icu::DateIntervalFormat> format(
        icu::DateIntervalFormat::createInstance(UNICODE_STRING_SIMPLE("yMMMd"), toLocale(locale), status));
    // Without an interval format, the range is still shown as two full dates joined by a dash.
    if (U_FAILURE(status) || !format) return mediumDate(from, locale) + QStringLiteral(" – ") + mediumDate(to, locale);
    format->setTimeZone(m_prototype->getTimeZone());
    icu::UnicodeString text;
    icu::FieldPosition position;
    const icu::DateInterval interval(from * 1000.0, to * 1000.0);
    format->format(&interval, text, position, status);
    if (U_FAILURE(status)) return mediumDate(from, locale) + QStringLiteral(" – ") + mediumDate(to, locale);
    return fromUnicode(text);
}
