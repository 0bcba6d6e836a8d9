// The moment studio's pure helpers: timecodes (reading, the two display
// forms, the checks of typed in and out points), which files count as
// media and the staging toast, the framing geometry of the player stage,
// the run time of a clip list, and the records of what an export wrote.
// No state; any thread.
#pragma once

#include "components/ToastManager.h"
#include "documents/TimelineClip.h"
#include "media/ExportTypes.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <optional>
#include <utility>

namespace MomentStudioMath {

// ---- Timecodes --------------------------------------------------------------

// The shortest trim range: 0.1 s, the whole length when that is shorter, 0 for a negative length.
double minimumTrimGap(double totalDuration);

// Seconds, "m:ss.d" or "h:mm:ss" (each piece may carry a fraction, read in the
// C locale); none for anything else.
std::optional<double> parseTimecode(const QString& text);
// "%d:%02d.%d": minutes, seconds, tenths (62:05.3); negative or NaN counts as 0.
QString formatTimecode(double seconds);
// "%d:%02d" below an hour, "%d:%02d:%02d" from an hour on.
QString formatDuration(double seconds);

struct TimecodeValidationResult {
    bool valid = false;
    double time = 0;                // valid: the accepted time
    std::optional<QString> notice;  // valid: present when the time was clamped
    QString message;                // invalid: what to show
    bool operator==(const TimecodeValidationResult&) const = default;
};
TimecodeValidationResult validateStartTimecode(const QString& text, double endTime, double totalDuration);
TimecodeValidationResult validateEndTimecode(const QString& text, double startTime, double totalDuration);

inline const QString invalidStartMessage = QStringLiteral("Invalid Start timecode. Use seconds or m:ss.d (e.g. 1:05.0).");
inline const QString invalidEndMessage = QStringLiteral("Invalid End timecode. Use seconds or m:ss.d (e.g. 1:05.0).");

// ---- Adding media -----------------------------------------------------------

// A file (not a folder) whose type is audio or video: by its extension, and by
// its content only when it has no extension or one no type is known for.
// Reads the file system: not for the GUI thread with many files.
bool isSupportedMediaURL(const QUrl& url);
struct MediaPartition {
    QList<QUrl> accepted;
    QList<QUrl> rejected;
};
MediaPartition partitionDroppedMediaURLs(const QList<QUrl>& urls);
// The open dialog's name filters ("Video and audio files (*.mp4 *.mov …)").
QStringList supportedPickerNameFilters();

// One toast as data.
struct StudioToastFeedback {
    QString message;
    QString icon;
    ToastStyle style = ToastStyle::success;
    bool operator==(const StudioToastFeedback&) const = default;
};
std::optional<StudioToastFeedback> stagingFeedback(int stagedCount, const QStringList& skippedNames);

// ---- Player stage geometry --------------------------------------------------

// The media fitted into the container with its aspect kept, centred.
QRectF fittedMediaRect(const QSizeF& containerSize, const QSizeF& mediaSize);
// The centred crop of `rect` for a framing (the rectangle itself for original).
QRectF cropRect(const QRectF& rect, AspectCropMode mode);

// ---- Exports ----------------------------------------------------------------

// The sum of the clips' non-negative lengths, seconds.
double totalRuntime(const QList<TimelineClip>& clips);

// The settings one export was made with.
struct ExportSettingsSignature {
    ExportQuality quality = ExportQuality::highQuality;
    AspectCropMode aspectCrop = AspectCropMode::original;
    std::optional<QString> captionText;  // exactly as passed to the exporter
    bool normalizeAudio = false;
    bool operator==(const ExportSettingsSignature&) const = default;
};

// What one export of the page wrote.
struct ExportedArtifact {
    QUrl url;                           // the file actually written
    std::optional<QUuid> clipID;        // none for a reel
    std::optional<double> startTime;    // none for a reel
    std::optional<double> endTime;      // none for a reel
    bool isReel = false;
    std::optional<QString> reelSignature;  // none for a clip
    ExportSettingsSignature settings;
    bool operator==(const ExportedArtifact&) const = default;
};

} // namespace MomentStudioMath
