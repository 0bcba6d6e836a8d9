// The daily window in which indexing may run: a start and an end time of day
// in minutes after midnight, wrapping past midnight when start > end, the
// whole day when they are equal. The engine's schedule asks whether a moment
// is inside and when the answer changes next, in the user's time zone.
// Calendar arithmetic is ICU's, so daylight-saving days are handled by the
// rules below. A plain value; any thread.
#pragma once

#include <QString>
#include <optional>

class IndexHours {
public:
    int start = 60;
    int end = 420;

    // Each value is brought into 0...1439 (1440 -> 0, 1500 -> 60, -60 -> 1380).
    IndexHours(int start, int end);

    // 01:00 to 07:00, used when no window has been stored.
    static const IndexHours night;

    // `timeZone` is an IANA zone ID; empty means the system's zone.
    bool contains(double date, const QString& timeZone = QString()) const;
    // The first moment after `date` at which contains() changes: the next
    // end (when inside) or start (when outside) at second 0. A time of day that
    // a daylight-saving gap skips gives the next existing time; one that occurs
    // twice gives its first occurrence. None when the window is the whole day.
    std::optional<double> nextChange(double date, const QString& timeZone = QString()) const;

    bool operator==(const IndexHours&) const = default;
};
