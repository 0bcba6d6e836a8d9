// MomentStudioMath's export helpers: see MomentStudioExportMath.h.
#include "media/MomentStudioExportMath.h"

#include "Platform/PathText.h"
#include "Platform/StringTable.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace MomentStudioMath {

namespace {

QString hundredths(double seconds) {
    const double product = seconds * 100.0;
    if (std::isnan(product)) return QStringLiteral("nan");
    if (!std::isfinite(product) || std::fabs(product) >= 9.2e18)
        return product < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    return QString::number(std::llround(product));
}

QString trimmedCaption(const QString& text) { return text.trimmed(); }

} // namespace

QString reelSignature(const QList<TimelineClip>& clips) {
    QStringList pieces;
    pieces.reserve(clips.size());
    for (const TimelineClip& clip : clips)
        pieces.append(clip.id.toString(QUuid::WithoutBraces).toUpper() + QLatin1Char(':') + hundredths(clip.startTime) +
                      QLatin1Char('-') + hundredths(clip.endTime));
    return pieces.join(QLatin1Char('|'));
}

std::optional<StudioToastFeedback> batchExportFeedback(int n, const QList<ExportFailure>& failures, bool wasCancelled) {
    const qint64 f = failures.size();
    const QString triangle = QStringLiteral("exclamationmark.triangle");
    const QString cross = QStringLiteral("xmark.circle");
    if (n < 1) {
        if (wasCancelled) return StudioToastFeedback{StringTable::localized(QStringLiteral("Export cancelled")), cross, ToastStyle::info};
        if (f == 0) return std::nullopt;
        const ExportFailure& first = failures.first();
        if (f == 1)
            return StudioToastFeedback{
                StringTable::formatted(QStringLiteral("Export failed (%@)"), {first.fileName}) + QStringLiteral(": ") + first.reason,
                triangle, ToastStyle::error};
        return StudioToastFeedback{
            StringTable::formatted(QStringLiteral("All %lld exports failed"), {f}) + QStringLiteral(": ") + first.reason,
            triangle, ToastStyle::error};
    }
    if (f >= 1) {
        const ExportFailure& first = failures.first();
        return StudioToastFeedback{StringTable::formatted(QStringLiteral("Exported %lld of %lld clips; %lld failed (%@: %@)"),
                                                          {qint64(n), qint64(n) + f, f, first.fileName, first.reason}),
                                   triangle, ToastStyle::warning};
    }
    if (wasCancelled) {
        if (n == 1) return StudioToastFeedback{StringTable::localized(QStringLiteral("Export cancelled after 1 clip")), cross, ToastStyle::warning};
        return StudioToastFeedback{StringTable::formatted(QStringLiteral("Export cancelled after %lld clips"), {qint64(n)}), cross,
                                   ToastStyle::warning};
    }
    const QString check = QStringLiteral("checkmark.circle.fill");
    if (n == 1) return StudioToastFeedback{StringTable::localized(QStringLiteral("Exported 1 clip")), check, ToastStyle::success};
    return StudioToastFeedback{StringTable::formatted(QStringLiteral("Exported %lld clips"), {qint64(n)}), check, ToastStyle::success};
}

std::optional<QString> effectiveCaptionForExport(const StudioExportSettings& settings) {
    if (!settings.burnInCaptions || settings.quality == ExportQuality::audioOnly) return std::nullopt;
    const QString text = trimmedCaption(settings.captionText);
    if (text.isEmpty()) return std::nullopt;
    return text;
}

ExportSettingsSignature currentSignature(const StudioExportSettings& settings) {
    return {settings.quality, settings.aspectCrop, effectiveCaptionForExport(settings), settings.normalizeAudio};
}

std::optional<QString> batchScopeLabel(int stagedCount, bool stitchedReel) {
    if (stagedCount < 2) return std::nullopt;
    if (stitchedReel) return StringTable::localized(QStringLiteral("Highlight reel"));
    return StringTable::formatted(QStringLiteral("All %lld clips"), {qint64(stagedCount)});
}

bool requiresReencodeFromLossless(const StudioExportSettings& settings) {
    if (settings.quality != ExportQuality::passthrough) return false;
    return settings.aspectCrop != AspectCropMode::original ||
           (settings.burnInCaptions && !trimmedCaption(settings.captionText).isEmpty()) || settings.normalizeAudio ||
           settings.stitchedReel;
}

QString exportButtonTitle(int stagedCount, bool stitchedReel) {
    if (stitchedReel) return StringTable::localized(QStringLiteral("Export Reel"));
    if (stagedCount > 1) return StringTable::formatted(QStringLiteral("Export %lld Clips"), {qint64(stagedCount)});
    return StringTable::localized(QStringLiteral("Export Clip"));
}

std::optional<QString> cropNote(AspectCropMode mode) {
    if (mode == AspectCropMode::original) return std::nullopt;
    return StringTable::formatted(QStringLiteral("%@ center crop applied on export"),
                                  {StringTable::localized(AspectCropModes::rawValue(mode))});
}

std::optional<QString> matchingShareExportURL(const ShareMatchInput& input,
                                              const std::function<bool(const QString&)>& fileExists) {
    const ExportedArtifact* artifact = nullptr;
    if (input.stitchedReel) {
        if (!input.lastReelArtifact || !input.lastReelArtifact->isReel) return std::nullopt;
        if (!input.lastReelArtifact->reelSignature ||
            *input.lastReelArtifact->reelSignature != reelSignature(input.stagedClips))
            return std::nullopt;
        artifact = &*input.lastReelArtifact;
    } else {
        if (input.activeClipIndex < 0 || input.activeClipIndex >= input.stagedClips.size()) return std::nullopt;
        const TimelineClip& active = input.stagedClips.at(input.activeClipIndex);
        const auto found = input.clipArtifacts.constFind(active.id);
        if (found == input.clipArtifacts.constEnd() || found->isReel) return std::nullopt;
        if (!(std::fabs(found->startTime.value_or(-1) - active.startTime) < 0.01)) return std::nullopt;
        if (!(std::fabs(found->endTime.value_or(-1) - active.endTime) < 0.01)) return std::nullopt;
        artifact = &*found;
    }
    if (!(artifact->settings == input.current)) return std::nullopt;
    const QString path = artifact->url.isLocalFile() ? artifact->url.toLocalFile() : artifact->url.toString();
    if (!fileExists || !fileExists(path)) return std::nullopt;
    return path;
}

QString footerSummary(int stagedCount, const QString& runtimeText) {
    const QString clips = stagedCount == 1 ? StringTable::localized(QStringLiteral("1 clip"))
                                           : StringTable::formatted(QStringLiteral("%lld clips"), {qint64(stagedCount)});
    return StringTable::formatted(QStringLiteral("%@ · %@ output"), {clips, runtimeText});
}

QString footerDestinationLine(const QString& folderPath) {
    return StringTable::formatted(QStringLiteral("Saving to %@ · Originals unchanged"), {PathText::lastComponent(folderPath)});
}

QString progressPercentText(double progress) {
    const double clamped = std::isfinite(progress) ? progress : 0.0;
    return QString::number(std::llround(clamped * 100.0)) + QLatin1Char('%');
}

QString baseName(const QString& path) {
    const QString name = PathText::lastComponent(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

namespace {
qint64 wholeSeconds(double seconds) {
    if (!std::isfinite(seconds)) return 0;
    return qint64(std::trunc(std::clamp(seconds, -9.0e15, 9.0e15)));
}
} // namespace

QString frameFileName(const QString& sourcePath, double seconds) {
    return baseName(sourcePath) + QStringLiteral("_frame_") + QString::number(wholeSeconds(seconds)) + QStringLiteral("s.png");
}

QString gifFileName(const QString& sourcePath, double start, double end) {
    return baseName(sourcePath) + QLatin1Char('_') + QString::number(wholeSeconds(start)) + QStringLiteral("s-") +
           QString::number(wholeSeconds(end)) + QStringLiteral("s.gif");
}

} // namespace MomentStudioMath
