#include "extract/CarriedDate.h"
#include "Platform/PathText.h"

#include "extract/libraries/MediaStreamProbe.h"
#include "extract/libraries/PdfFacts.h"
#include "extract/libraries/PictureDate.h"
#include "index/Model.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <chrono>
#include <cmath>

namespace {

// A header that has not answered by then is left undated: a folder scan
// must not wait the prober's full limit for every stalled file.
constexpr std::chrono::milliseconds probeLimit{5000};

// 1971-01-01: earlier dates are the zero dates of cameras and muxers
// (1904 in QuickTime, 1970 elsewhere), not when anything was made.
constexpr double earliestPlausible = 31536000;

// Pictures the index does not classify by name but exiv2 reads: camera raw
// files, TIFF and HEIF under their other names.
const QSet<QString>& morePictureExtensions() {
    static const QSet<QString> set{"tif", "dng", "cr2", "cr3", "nef", "arw", "raf", "orf", "rw2", "heif", "hif", "avif"};
    return set;
}
// Videos the index does not classify by name but FFmpeg reads.
const QSet<QString>& moreVideoExtensions() {
    static const QSet<QString> set{"mts", "m2ts", "3gp", "mxf", "mpg", "mpeg"};
    return set;
}

std::optional<double> plausible(std::optional<double> instant) {
    if (!instant || !std::isfinite(*instant) || *instant < earliestPlausible) return std::nullopt;
    return instant;
}

} // namespace

namespace CarriedDate {

std::optional<double> fromExif(const QString& text, const Calendar& calendar) {
    const QDateTime fields = QDateTime::fromString(text.trimmed().left(19), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    if (!fields.isValid()) return std::nullopt;
    const QDate day = fields.date();
    const QTime time = fields.time();
    return plausible(calendar.date(day.year(), day.month(), day.day(), time.hour(), time.minute(), time.second()));
}

std::optional<double> fromISO(const QString& text) {
    static const QRegularExpression longFraction(QStringLiteral("(\\.\\d{3})\\d+"));
    QString trimmed = text.trimmed();
    trimmed.replace(longFraction, QStringLiteral("\\1"));
    const QDateTime moment = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!moment.isValid()) return std::nullopt;
    return plausible(double(moment.toMSecsSinceEpoch()) / 1000.0);
}

std::optional<double> read(const QString& path, const Calendar& calendar) {
    const QString extension = PathText::typeExtensionOf(path);
    const FileKind kind = FileKinds::classify(path);
    if (kind == FileKind::image || morePictureExtensions().contains(extension)) {
        const std::optional<QString> taken = PictureDate::taken(path);
        return taken ? fromExif(*taken, calendar) : std::nullopt;
    }
    if (kind == FileKind::video || kind == FileKind::audio || moreVideoExtensions().contains(extension)) {
        const std::optional<MediaStreamFacts> facts = MediaStreamProbe::probe(path, probeLimit);
        return facts && facts->creationTime ? fromISO(*facts->creationTime) : std::nullopt;
    }
    if (kind == FileKind::pdf) {
        const std::optional<PdfFacts> facts = PdfFactsReader::read(path);
        if (!facts || !facts->created || !facts->created->isValid()) return std::nullopt;
        return plausible(double(facts->created->toMSecsSinceEpoch()) / 1000.0);
    }
    return std::nullopt;
}

} // namespace CarriedDate
