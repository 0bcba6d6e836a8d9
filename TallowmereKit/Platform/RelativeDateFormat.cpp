// RelativeDateFormat: see RelativeDateFormat.h.
#include "Platform/RelativeDateFormat.h"

#include <unicode/datefmt.h>
#include <unicode/timezone.h>

RelativeDateFormat::RelativeDateFormat(const Calendar& calendar)
{
    const icu::Locale locale = icu::Locale::createFromName(calendar.localeName().toUtf8().constData());
    m_format.reset(icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMediumRelative,
                                                           icu::DateFormat::kShort, locale));
    // The factory returns null when it cannot make the relative style; plain medium dates then
    // stand in, without day words.
    if (!m_format) m_format.reset(icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium,
                                                                          icu::DateFormat::kShort, locale));
    if (m_format) {
        const QByteArray zone = calendar.timeZoneID().toUtf8();
        // The formatter takes ownership of the zone. ICU answers an unknown ID with a zone that
        // behaves as GMT, not null.
        m_format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone.constData())));
    }
}

// Defined here because the header only forward-declares DateFormat, and unique_ptr needs the
// complete type to delete it.
RelativeDateFormat::~RelativeDateFormat() = default;

QString RelativeDateFormat::format(double instant) const
{
    if (!m_format) return QString();
    icu::UnicodeString text;
    // ICU counts in milliseconds: 1.5 seconds becomes 1500.0.
    m_format->format(instant * 1000.0, text);
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}
