// The summary line of the cleanup screens.
#include "workflows/kit/WorkflowSelectionSummary.h"

#include "components/Formatters.h"
#include "components/StringTable.h"

// Joins the count with its noun and adds the size only when bytes is above zero. The singular is
// used for exactly 1, so a count of 0 takes the plural.
QString WorkflowSelectionSummary::text(qint64 count, qint64 bytes, const QString& singular, const QString& plural) {
    QString line;
    if (singular == QLatin1String("item") && plural == QLatin1String("items"))
        line = count == 1 ? QStringLiteral("1 item") : StringTable::formatted(QStringLiteral("%lld items"), {count});
    else
        line = QString::number(count) + QLatin1Char(' ') + StringTable::localized(count == 1 ? singular : plural);
    if (bytes > 0) line += QStringLiteral(" · ") + Formatters::byteCount(bytes);
    return line;
}
