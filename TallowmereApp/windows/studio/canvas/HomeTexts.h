// The two texts the home's hero band computes from numbers: the greeting by
// the hour of the day and the line stating how much of the library is
// searchable. Pure functions; any thread.
#pragma once

#include <QLocale>
#include <QString>

class Calendar;

namespace HomeGreeting {
// "Good morning" from 5 to 11 o'clock, "Good afternoon" from 12 to 16,
// "Good evening" otherwise, by the hour of `instant` (seconds since 1970)
// in `calendar`'s time zone; localised.
QString title(double instant, const Calendar& calendar);
} // namespace HomeGreeting

namespace HomeStatusLine {
// "1,234 files in 3 folders", and " · 56 still indexing" while fewer files
// are searchable than known. Files indexing is done with are not still
// indexing: `failed` ones add " · 3 couldn't be read", `skipped` ones
// (left out on purpose) add nothing. File counts are grouped by `locale`,
// the folder count is plain; a searchable count above the file count gives
// the base text alone.
QString text(qint64 files, qint64 searchable, qint64 folders, const QLocale& locale = QLocale(), qint64 failed = 0,
             qint64 skipped = 0);
} // namespace HomeStatusLine
