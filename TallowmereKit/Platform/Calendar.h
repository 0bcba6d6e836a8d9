// The user's calendar as date words, date sections and range texts need it:
// a time zone, a locale (month names, date formats) and a first weekday, over
// ICU's Gregorian calendar. A plain value: callers inject a fixed calendar in
// tests and `Calendar::current()` elsewhere. Every operation works on its own
// clone of the ICU calendar, so one value may be used from many threads.
// Instants are seconds since 1970.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

class Calendar {
public:
    // `timeZone` an IANA id ("Europe/Berlin"; unknown ids give UTC), `locale`
    // an ICU locale name ("en_US", "de_DE"), `firstWeekday` 1 = Sunday … 7 =
    // Saturday, or 0 for the locale's own.
    Calendar(const QString& timeZone, const QString& locale, int firstWeekday = 0);
    Calendar(const Calendar& other);
    Calendar& operator=(const Calendar& other);
    ~Calendar();

    // The process's time zone (TZ or the system's) and locale (LC_ALL,
    // LC_TIME, LANG), with the locale's first weekday.
    static Calendar current();

    QString timeZoneID() const { return m_timeZone; }
    QString localeName() const { return m_locale; }
    int firstWeekday() const;

    enum class Unit { day, weekOfYear, month, year };

    struct Components {
        int year = 0;
        int month = 0;  // 1…12
        int day = 0;
        bool operator==(const Components&) const = default;
    };

    Components components(double instant) const;
    // The first instant of the day holding `instant` (the next valid time when
    // midnight is skipped by a clock change).
    std::optional<double> startOfDay(double instant) const;
    // Start of the week, month or year (or day) holding `instant`.
    std::optional<double> startOf(Unit unit, double instant) const;
    // Calendar arithmetic: a day is a calendar day, not 86,400 seconds.
    std::optional<double> adding(Unit unit, int amount, double instant) const;
    bool isSameDay(double a, double b) const;
    // Resolves wall-clock fields in this calendar's time zone; none when the
    // fields are out of range.
    std::optional<double> date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) const;
    // Month names of the locale in format form, January first.
    QStringList monthSymbols() const;

    // The locale's medium date ("Mar 15, 2026") and compact date range.
    QString mediumDate(double instant, const QString& locale) const;
    QString mediumDateInterval(double from, double to, const QString& locale) const;

private:
    std::unique_ptr<icu::Calendar> clone() const;

    QString m_timeZone;
    QString m_locale;
    std::unique_ptr<icu::Calendar> m_prototype;
};
