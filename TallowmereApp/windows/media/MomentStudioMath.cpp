/*
 * Converts typed text to times and back, decides which files are media, words the staging toast
 * and works out rectangles for the player stage. Typed text goes through parseTimecode; the two
 * validators then clamp the result to a range kept open by minimumTrimGap and use formatTimecode
 * to name the limit in their notice. Both formatters pass through cleanTime before rounding. The
 * file check and the picker's filters share isMediaType, so they agree on which types count. The
 * only lasting state is a few function-local statics, filled on first use.
 */
#include "media/MomentStudioMath.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>
#include <QSet>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace MomentStudioMath {

namespace {

// Whole numbers beyond this would not fit a 64-bit count of tenths.
constexpr double largestTime = 9.0e17;

// NaN and negatives become 0, infinity becomes the cap. The cap leaves room for formatTimecode's
// factor of 10: 9.0e17 s is 9.0e18 tenths, still under the 64-bit limit of about 9.22e18 that
// llround must not pass.
double cleanTime(double seconds)
{
    if (std::isnan(seconds) || seconds < 0) return 0;
    return std::min(seconds, largestTime);
}

locale_t cLocale()
{
    // Made once and kept for the life of the process. The process locale would stop reading "1.5"
    // at the point wherever a comma is the decimal sign.
    static const locale_t locale = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    return locale;
}

// The whole piece as one number in the C locale; none for a blank start,
// trailing text or an empty piece.
std::optional<double> readNumber(const QString& piece)
{
    // strtod_l skips leading blanks by itself, so "1: 30" would pass without this test.
    if (piece.isEmpty() || piece.front().isSpace()) return std::nullopt;
    const QByteArray bytes = piece.toUtf8();
    char* end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, cLocale());
    // With no number read, `end` stays at the start; leftover text, as in "5s", leaves it short of
    // the size.
    if (end == bytes.constData() || end != bytes.constData() + bytes.size()) return std::nullopt;
    return value;
}

bool isMediaType(const QMimeType& type)
{
    if (!type.isValid()) return false;
    const auto audiovisual = [](const QString& name) {
        return name.startsWith(QLatin1String("audio/")) || name.startsWith(QLatin1String("video/"));
    };
    if (audiovisual(type.name())) return true;
    // A type can have a name outside audio/ and video/ and still inherit from one inside, so its
    // ancestors count too.
    for (const QString& parent : type.allAncestors())
        if (audiovisual(parent)) return true;
    return false;
}

} // namespace

double minimumTrimGap(double totalDuration)
{
    if (!(totalDuration >= 0)) return 0;
    return std::min(0.1, totalDuration);
}

std::optional<double> parseTimecode(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    // Empty pieces are kept so that "1:" or "1::5" fails in readNumber instead of passing as a
    // shorter timecode.
    const QStringList pieces = trimmed.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    if (pieces.size() > 3) return std::nullopt;
    std::vector<double> values;
    for (const QString& piece : pieces) {
        const auto value = readNumber(piece);
        // strtod_l also reads "inf" and "nan"; the finite test turns them away.
        if (!value || !std::isfinite(*value) || *value < 0) return std::nullopt;
        values.push_back(*value);
    }
    // Every piece after the leading one counts below 60.
    for (size_t i = 1; i < values.size(); ++i)
        if (values[i] >= 60) return std::nullopt;
    // The leading piece has no upper limit: "90" is 90 s, "75:30" is 4530 s and "1:02:05.3" is
    // 3725.3 s.
    if (values.size() == 1) return values[0];
    if (values.size() == 2) return values[0] * 60 + values[1];
    return values[0] * 3600 + values[1] * 60 + values[2];
}

QString formatTimecode(double seconds)
{
    // Rounded once, before the split, so a carry reaches the minutes: 59.96 s becomes 600 tenths
    // and shows as 1:00.0, not 0:60.0.
    const long long tenths = std::llround(cleanTime(seconds) * 10);
    const long long minutes = tenths / 600;
    const long long secs = (tenths / 10) % 60;
    const long long tenth = tenths % 10;
    return QString::asprintf("%lld:%02lld.%lld", minutes, secs, tenth);
}

QString formatDuration(double seconds)
{
    const long long total = std::llround(cleanTime(seconds));
    if (total < 3600) return QString::asprintf("%lld:%02lld", total / 60, total % 60);
    return QString::asprintf("%lld:%02lld:%02lld", total / 3600, (total / 60) % 60, total % 60);
}

// Only unreadable text is invalid; a time out of range is clamped. With End at 10 s in a 60 s clip
// the latest start is 9.9 s, so "12" is accepted as 9.9 with a notice naming 0:09.9.
TimecodeValidationResult validateStartTimecode(const QString& text, double endTime, double totalDuration)
{
    const auto parsed = parseTimecode(text);
    if (!parsed) return {false, 0, std::nullopt, invalidStartMessage};
    const double latestStart = std::max(endTime - minimumTrimGap(totalDuration), 0.0);
    const double accepted = std::max(std::min(*parsed, latestStart), 0.0);
    std::optional<QString> notice;
    // The 0.05 s slack is half a displayed tenth: a limit of 9.96 s shows as 0:10.0, and typing
    // 10.0 is pulled to 9.96 without a notice.
    if (*parsed > latestStart + 0.05 || *parsed > totalDuration + 0.05)
        notice = QStringLiteral("Start clamped before End (%1).").arg(formatTimecode(latestStart));
    return {true, accepted, notice, {}};
}

TimecodeValidationResult validateEndTimecode(const QString& text, double startTime, double totalDuration)
{
    const auto parsed = parseTimecode(text);
    if (!parsed) return {false, 0, std::nullopt, invalidEndMessage};
    const double earliestEnd = startTime + minimumTrimGap(totalDuration);
    // The larger value keeps the two bounds in order when Start lies within the gap of the clip's
    // end. With Start at 5 s in a 60 s clip, End may run from 5.1 to 60.
    const double latestEnd = std::max(totalDuration, earliestEnd);
    const double accepted = std::min(std::max(*parsed, earliestEnd), latestEnd);
    std::optional<QString> notice;
    if (*parsed < earliestEnd - 0.05)
        notice = QStringLiteral("End must be after Start (%1).").arg(formatTimecode(earliestEnd));
    else if (*parsed > latestEnd + 0.05)
        notice = QStringLiteral("End clamped to clip duration (%1).").arg(formatTimecode(latestEnd));
    return {true, accepted, notice, {}};
}

bool isSupportedMediaURL(const QUrl& url)
{
    if (!url.isLocalFile()) return false;
    const QString path = url.toLocalFile();
    if (path.isEmpty() || path.endsWith(QLatin1Char('/'))) return false;
    const QFileInfo info(path);
    if (info.isDir()) return false;
    static const QMimeDatabase database;
    const QString extension = info.suffix().toLower();
    if (!extension.isEmpty()) {
        // An extension can belong to several types, and one audio or video type among them is
        // enough. A known extension settles the matter either way: the contents are not read and
        // the file's existence is not asked.
        const QList<QMimeType> known = database.mimeTypesForFileName(info.fileName());
        if (!known.isEmpty()) {
            for (const QMimeType& type : known)
                if (isMediaType(type)) return true;
            return false;
        }
    }
    // No extension, or none the system knows: the contents decide.
    if (!info.exists()) return false;
    const QMimeType byContent = database.mimeTypeForFile(path, QMimeDatabase::MatchContent);
    return isMediaType(byContent);
}

MediaPartition partitionDroppedMediaURLs(const QList<QUrl>& urls)
{
    MediaPartition result;
    for (const QUrl& url : urls) (isSupportedMediaURL(url) ? result.accepted : result.rejected).push_back(url);
    return result;
}

QStringList supportedPickerNameFilters()
{
    // Built on the first call and then reused, as the walk covers the system's whole type list;
    // the set drops patterns that several types share.
    static const QStringList filters = [] {
        QStringList globs;
        QSet<QString> seen;
        const QMimeDatabase database;
        for (const QMimeType& type : database.allMimeTypes()) {
            if (!isMediaType(type)) continue;
            for (const QString& glob : type.globPatterns())
                if (!seen.contains(glob)) {
                    seen.insert(glob);
                    globs.push_back(glob);
                }
        }
        globs.sort();
        return QStringList{QStringLiteral("Video and audio files (%1)").arg(globs.join(QLatin1Char(' '))),
                           QStringLiteral("All files (*)")};
    }();
    return filters;
}

std::optional<StudioToastFeedback> stagingFeedback(int stagedCount, const QStringList& skippedNames)
{
    const QString warning = QStringLiteral("exclamationmark.triangle");
    const qsizetype skipped = skippedNames.size();
    // Nothing staged is an error, naming a single skipped file or counting several; a partial
    // success is a warning; nothing staged and nothing skipped gives no toast.
    if (stagedCount < 1) {
        if (skipped == 0) return std::nullopt;
        if (skipped == 1)
            return StudioToastFeedback{
                QStringLiteral("Could not stage '%1': unsupported or unreadable media").arg(skippedNames.front()), warning,
                ToastStyle::error};
        return StudioToastFeedback{
            QStringLiteral("Could not stage %1 files: unsupported or unreadable media").arg(skipped), warning,
            ToastStyle::error};
    }
    if (skipped >= 1) {
        if (stagedCount == 1)
            return StudioToastFeedback{
                QStringLiteral("Staged 1 file; skipped %1 unsupported or unreadable").arg(skipped), warning,
                ToastStyle::warning};
        return StudioToastFeedback{QStringLiteral("Staged %1 files; skipped %2 unsupported or unreadable")
                                       .arg(stagedCount)
                                       .arg(skipped),
                                   warning, ToastStyle::warning};
    }
    const QString film = QStringLiteral("film.stack");
    if (stagedCount == 1) return StudioToastFeedback{QStringLiteral("Staged 1 media file"), film, ToastStyle::success};
    return StudioToastFeedback{QStringLiteral("Staged %1 media files").arg(stagedCount), film, ToastStyle::success};
}

QRectF fittedMediaRect(const QSizeF& containerSize, const QSizeF& mediaSize)
{
    if (!(containerSize.width() > 0) || !(containerSize.height() > 0)) return {};
    if (!(mediaSize.width() > 0) || !(mediaSize.height() > 0)) return QRectF(QPointF(0, 0), containerSize);
    // The smaller scale lets both sides fit: 1080x1920 media in a 1600x900 container scales by
    // 0.46875 to 506.25x900, with 546.875 free on the left.
    const double scale = std::min(containerSize.height() / mediaSize.height(), containerSize.width() / mediaSize.width());
    const double w = mediaSize.width() * scale;
    const double h = mediaSize.height() * scale;
    return {(containerSize.width() - w) * 0.5, (containerSize.height() - h) * 0.5, w, h};
}

QRectF cropRect(const QRectF& rect, AspectCropMode mode)
{
    if (!(rect.width() > 0) || !(rect.height() > 0) || mode == AspectCropMode::original) return rect;
    const double aspect = mode == AspectCropMode::vertical9x16 ? 0.5625 : 1.0;
    double width = rect.width();
    double height = rect.height();
    // Narrows a rectangle wider than the target, otherwise shortens it, so the crop stays inside:
    // 1920x1080 gives 607.5x1080 for 9:16, and 1080x2400 gives 1080x1080 for a square.
    if (aspect < width / height) width = aspect * height;
    else height = width / aspect;
    return {rect.center().x() - width * 0.5, rect.center().y() - height * 0.5, width, height};
}

double totalRuntime(const QList<TimelineClip>& clips)
{
    double total = 0;
    for (const TimelineClip& clip : clips) {
        const double length = clip.endTime - clip.startTime;
        // A clip that ends before it starts, or has a NaN time, adds nothing instead of spoiling
        // the sum.
        if (length >= 0) total += length;
    }
    return total;
}

} // namespace MomentStudioMath
