// A moment written as a date with its time of day, in the medium date style
// and the short time style of a calendar's locale and time zone, through ICU
// ("Dec 16, 2026, 3:04 PM" in en_US, "16.12.2026, 15:04" in de_DE). The
// information cards of the browsing window write their dates this way.
// Pure function of its arguments; any thread.
#pragma once

#include <QString>

class Calendar;

namespace DateTimeText {

// `instant` in seconds since 1970; empty when ICU cannot make the format.
QString mediumDateShortTime(double instant, const Calendar& calendar);
// The locale's short time alone ("3:45 PM").
QString shortTime(double instant, const Calendar& calendar);

} // namespace DateTimeText
