// Fixed dates and calendars for the query-language tests: a Sunday in
// Berlin, calendars that start the week on Sunday and on Monday, and
// reference instants computed with Qt's own time-zone data.
#pragma once

#include "Platform/Calendar.h"

#include <QDateTime>
#include <QTimeZone>

inline const QString berlin = QStringLiteral("Europe/Berlin");

inline double berlinTime(int year, int month, int day, int hour = 0, int minute = 0) {
    return double(QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone(berlin.toUtf8()))
                      .toSecsSinceEpoch());
}

inline Calendar sundayFirst() {
    return Calendar(berlin, QStringLiteral("en_US"), 1);
}

inline Calendar mondayFirst() {
    return Calendar(berlin, QStringLiteral("en_US"), 2);
}

// Sunday 15 March 2026, 10:00 in Berlin.
inline double fixedNow() {
    return berlinTime(2026, 3, 15, 10, 0);
}
