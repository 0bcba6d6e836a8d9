// Number, byte-count and date texts as the rows, cards and badges show them:
// integers with the locale's grouping separators, sizes in the file style
// of a byte-count formatter (decimal units: bytes, KB, MB, GB, TB) and dates
// in the locale's medium style without time, through ICU ("Dec 16, 2026" in
// en_US, "16 Dec 2026" in en_GB, "16.12.2026" in de_DE). Pure functions of
// the default QLocale, the user's locale (LC_ALL, LC_TIME, LANG) and the
// local time zone; any thread.
#pragma once

#include <QString>

class Calendar;

namespace Formatters {

// 1234567 -> "1,234,567" in English.
QString groupedInteger(qint64 value);
// File style: "Zero KB", "1 byte", "999 bytes", "2 KB", "1.5 MB", "3.41 GB".
// KB carry no fraction digits, MB one, GB and above two; trailing zeros are
// dropped, and a value that rounds up to 1,000 of a unit moves to the next.
QString byteCount(qint64 bytes);
// The medium date of the user's calendar (time zone and locale read once).
QString abbreviatedDate(double secondsSince1970);
// The medium date in `calendar`'s time zone and locale.
QString abbreviatedDate(double secondsSince1970, const Calendar& calendar);

// A floating-point number as the shortest decimal that reads back as the
// same value, with at least one fractional digit: 12 -> "12.0", 0.5 ->
// "0.5", 1e16 -> "1e+16", 0 -> "0.0".
QString shortestDouble(double value);

} // namespace Formatters
