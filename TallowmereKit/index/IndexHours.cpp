// IndexHours: see IndexHours.h.
#include "index/IndexHours.h"

#include <memory>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

namespace {

int normalised(int minutes) {
    // C++ remainder keeps the sign of the dividend: -1500 gives -60, and the added day makes it
    // 1380.
    int value = minutes % 1440;
    if (value < 0) value += 1440;
    return value;
}

std::unique_ptr<icu::Calendar> calendarFor(const QString& timeZone) {
    // ICU answers an unknown ID with a zone that behaves as GMT rather than with null, so a
    // mistyped ID raises no error here.
    icu::TimeZone* zone = timeZone.isEmpty()
        ? icu::TimeZone::createDefault()
        : icu::TimeZone::createTimeZone(
              icu::UnicodeString(reinterpret_cast<const char16_t*>(timeZone.utf16()), int32_t(timeZone.size())));
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(zone, status);  // adopts the zone
    if (U_FAILURE(status)) return nullptr;
    // These two options matter only when a time is computed from fields, as nextChange() does:
    // 02:30 in a gap from 02:00 to 03:00 becomes 03:00.
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    return calendar;
}

} // namespace

const IndexHours IndexHours::night(60, 420);

IndexHours::IndexHours(int startMinutes, int endMinutes) : start(normalised(startMinutes)), end(normalised(endMinutes)) {}

bool IndexHours::contains(double date, const QString& timeZone) const {
    // The constructor folds 1440 to 0, so a window built from 0 and 1440 also counts as the whole
    // day.
    if (start == end) return true;
    auto calendar = calendarFor(timeZone);
    int minute = 0;
    if (calendar) {
        UErrorCode status = U_ZERO_ERROR;
        // ICU counts in milliseconds, `date` in seconds.
        calendar->setTime(date * 1000.0, status);
        const int hour = calendar->get(UCAL_HOUR_OF_DAY, status);
        const int minutes = calendar->get(UCAL_MINUTE, status);
        if (U_SUCCESS(status)) minute = hour * 60 + minutes;
    }
    if (start < end) return start <= minute && minute < end;
    // The window wraps: with 1320 to 360, 23:00 (1380) passes the first test and 05:00 (300) the
    // second, while 06:00 (360) is already outside.
    return minute >= start || minute < end;
}

std::optional<double> IndexHours::nextChange(double date, const QString& timeZone) const {
    if (start == end) return std::nullopt;
    const int target = contains(date, timeZone) ? end : start;
    auto calendar = calendarFor(timeZone);
    if (!calendar) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(date * 1000.0, status);
    const int year = calendar->get(UCAL_YEAR, status);
    const int month = calendar->get(UCAL_MONTH, status);
    const int day = calendar->get(UCAL_DATE, status);
    const int era = calendar->get(UCAL_ERA, status);
    if (U_FAILURE(status)) return std::nullopt;
    // Today's occurrence may already have passed; tomorrow's cannot (a day
    // never loses a whole day), and the third day covers any oddity.
    for (int offset = 0; offset < 3; ++offset) {
        // Fields left from the previous computation would otherwise compete with the ones set
        // below.
        calendar->clear();
        calendar->set(UCAL_ERA, era);
        // The calendar is lenient, so a day past the month's end rolls over: 31 January plus 1 is
        // 1 February.
        calendar->set(year, month, day + offset, target / 60, target % 60, 0);
        calendar->set(UCAL_MILLISECOND, 0);
        status = U_ZERO_ERROR;
        const UDate candidate = calendar->getTime(status);
        if (U_FAILURE(status)) return std::nullopt;
        // Strictly later, so a caller that asks again at the returned moment moves on to the
        // following change.
        if (candidate / 1000.0 > date) return candidate / 1000.0;
        // Inside the second pass of a repeated hour the first occurrence has
        // gone by, but the window still changes at the second one.
        calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_LAST);
        calendar->clear();
        calendar->set(UCAL_ERA, era);
        calendar->set(year, month, day + offset, target / 60, target % 60, 0);
        calendar->set(UCAL_MILLISECOND, 0);
        const UDate second = calendar->getTime(status);
        // The next day's first attempt must again look for the earlier occurrence.
        calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
        if (U_FAILURE(status)) return std::nullopt;
        if (second / 1000.0 > date) return second / 1000.0;
    }
    return std::nullopt;
}
