#include "studio/canvas/HomeTexts.h"

#include "components/StringTable.h"

#include "Platform/Calendar.h"

#include <QDateTime>
#include <algorithm>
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

QString text(qint64 files, qint64 searchable, qint64 folders, const QLocale& locale, qint64 failed, qint64 skipped)
{
    using StringTable::formatted;
    const QString filesPart = files == 1 ? StringTable::localized(QStringLiteral("1 file"))
                                         : formatted(QStringLiteral("%@ files"), {grouped(files, locale)});
    const QString foldersPart = folders == 1 ? StringTable::localized(QStringLiteral("1 folder"))
                                             : formatted(QStringLiteral("%lld folders"), {folders});
    QString line = formatted(QStringLiteral("%@ in %@"), {filesPart, foldersPart});
    const qint64 pending = files - searchable - std::max<qint64>(failed, 0) - std::max<qint64>(skipped, 0);
    if (pending > 0) line = formatted(QStringLiteral("%@ · %@ still indexing"), {line, grouped(pending, locale)});
    if (failed > 0) line = formatted(QStringLiteral("%@ · %@ couldn't be read"), {line, grouped(failed, locale)});
    return line;
}

} // namespace HomeStatusLine
