#include "studio/canvas/HomeTexts.h"

#include "components/StringTable.h"

#include "Platform/Calendar.h"

#include <QDateTime>
#include <QTimeZone>

namespace HomeGreeting {

QString title(double instant, const Calendar& calendar)
{
    const QTimeZone zone(calendar.timeZoneID().toUtf8());
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(qint64(instant * 1000), zone.isValid() ? zone : QTimeZone::utc());
    const int hour = when.time().hour();
    if (hour >= 5 && hour <= 11) return StringTable::localized(QStringLiteral("Good morning"));
    if (hour >= 12 && hour <= 16) return StringTable::localized(QStringLiteral("Good afternoon"));
    return StringTable::localized(QStringLiteral("Good evening"));
}

} // namespace HomeGreeting

namespace HomeStatusLine {

namespace {
QString grouped(qint64 value, const QLocale& locale)
{
    QLocale grouping = locale;
    grouping.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouping.toString(value);
}
} // namespace

QString text(qint64 files, qint64 searchable, qint64 folders, const QLocale& locale)
{
    using StringTable::formatted;
    const QString filesPart = files == 1 ? StringTable::localized(QStringLiteral("1 file"))
                                         : formatted(QStringLiteral("%@ files"), {grouped(files, locale)});
    const QString foldersPart = folders == 1 ? StringTable::localized(QStringLiteral("1 folder"))
                                             : formatted(QStringLiteral("%lld folders"), {folders});
    const QString base = formatted(QStringLiteral("%@ in %@"), {filesPart, foldersPart});
    const qint64 pending = files - searchable;
    if (pending <= 0) return base;
    return formatted(QStringLiteral("%@ · %@ still indexing"), {base, grouped(pending, locale)});
}

} // namespace HomeStatusLine
