// A date and time in the locale's medium date style with a short time, where
// the days next to today read as words ("Today", "Yesterday"), through ICU's
// relative date formatting. One formatter is made per calendar and kept;
// formatting costs a few microseconds. Not thread-safe: each thread keeps
// its own instance (the list rows use one on the GUI thread).
#pragma once

#include "Platform/Calendar.h"

#include <QString>
#include <memory>

U_NAMESPACE_BEGIN
class DateFormat;
U_NAMESPACE_END

class RelativeDateFormat {
public:
    // The time zone and locale of `calendar`.
    explicit RelativeDateFormat(const Calendar& calendar);
    ~RelativeDateFormat();
    RelativeDateFormat(const RelativeDateFormat&) = delete;
    RelativeDateFormat& operator=(const RelativeDateFormat&) = delete;

    // `instant` in seconds since 1970.
    QString format(double instant) const;

private:
    std::unique_ptr<icu::DateFormat> m_format;
};
