// Citation ids and their display text.
#include "documents/ForensicCitation.h"

#include <QFileInfo>
#include <QStringList>
#include <QUuid>
#include <cmath>

ForensicCitation ForensicCitation::make(const QString& quote, const QUrl& fileURL,
                                        std::optional<std::int64_t> pageNumber, std::optional<double> timecode) {
    return {QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), quote, fileURL, pageNumber, timecode, false};
}

QString ForensicCitation::displayCitation() const {
    QStringList parts;
    if (pageNumber) parts << QStringLiteral("p. %1").arg(*pageNumber);
    // Checked before the conversion: a time no 64-bit integer holds is not shown.
    if (timecode && std::isfinite(*timecode) && std::fabs(*timecode) < 9.2e18) {
        const std::int64_t t = std::int64_t(*timecode);
        parts << QString::asprintf("%02lld:%02lld", (long long)(t / 60), (long long)(t % 60));
    }
    if (parts.isEmpty()) return QFileInfo(fileURL.path()).fileName();
    return parts.join(QStringLiteral(", "));
}
