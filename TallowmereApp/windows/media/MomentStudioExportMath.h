// The moment studio's pure export helpers: the text that names a reel's clip
// list, whether the last export still matches what the user sees, the
// summary toast of a batch, the values the inspector derives from its
// settings (the caption really burned in, the card headers' scope, the
// re-encoding note, the export button's title), the footer's texts and the
// names proposed for frames and GIFs. The record types and totalRuntime are
// MomentStudioMath.h's. Pure functions over plain values (the share match
// asks a callback whether the file is there, and only after every other
// test); any thread.
#pragma once

#include "documents/TimelineClip.h"
#include "media/ExportTypes.h"
#include "media/MomentStudioMath.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

namespace MomentStudioMath {

// "<UPPER-UUID>:<round(100 s)>-<round(100 e)>" per clip, joined by "|";
// halves round away from zero on the double product. A time that is not
// finite or whose hundredths do not fit 64 bits is written as "nan", "inf"
// or "-inf", so that it never matches a real time.
QString reelSignature(const QList<TimelineClip>& clips);

// One clip of a batch that did not export.
struct ExportFailure {
    QString fileName;
    QString reason;
};
// The one summary toast of a batch of clip exports, or none.
std::optional<StudioToastFeedback> batchExportFeedback(int exportedCount, const QList<ExportFailure>& failures,
                                                       bool wasCancelled);

// The inspector's settings as the derived values read them.
struct StudioExportSettings {
    ExportQuality quality = ExportQuality::highQuality;
    AspectCropMode aspectCrop = AspectCropMode::original;
    bool burnInCaptions = false;
    QString captionText;
    bool normalizeAudio = false;
    bool stitchedReel = false;  // the assembly mode is "Highlight Reel"
};

// The caption exports burn in: none when burn-in is off, for audio only, or
// when the text is blank; else the text trimmed of white space and line breaks.
std::optional<QString> effectiveCaptionForExport(const StudioExportSettings& settings);
// The signature of an export started now.
ExportSettingsSignature currentSignature(const StudioExportSettings& settings);
// The trailing text of the card headers: none below 2 clips, "Highlight
// reel" for a reel, else "All <n> clips".
std::optional<QString> batchScopeLabel(int stagedCount, bool stitchedReel);
// Whether the Format section tells that the lossless choice will be re-encoded.
bool requiresReencodeFromLossless(const StudioExportSettings& settings);
// "Export Reel", "Export <n> Clips" or "Export Clip".
QString exportButtonTitle(int stagedCount, bool stitchedReel);
// "<mode> center crop applied on export"; none for the original framing.
std::optional<QString> cropNote(AspectCropMode mode);

// What the share match reads of the page.
struct ShareMatchInput {
    bool stitchedReel = false;
    QList<TimelineClip> stagedClips;
    int activeClipIndex = 0;
    QHash<QUuid, ExportedArtifact> clipArtifacts;
    std::optional<ExportedArtifact> lastReelArtifact;
    ExportSettingsSignature current;
};
// The exported file (a local path) that still matches the active clip (or
// the whole reel) and the current settings, or none. `fileExists` is asked
// last, once.
std::optional<QString> matchingShareExportURL(const ShareMatchInput& input,
                                              const std::function<bool(const QString&)>& fileExists);

// Footer texts: "1 clip · 0:05 output" (runtime already formatted),
// "Saving to <folder> · Originals unchanged", and "13%".
QString footerSummary(int stagedCount, const QString& runtimeText);
QString footerDestinationLine(const QString& folderPath);
QString progressPercentText(double progress);

// The file name without its last extension ("my.trip" for "my.trip.mov").
QString baseName(const QString& path);
// "<base>_frame_<N>s.png", N the whole seconds of `seconds` cut towards zero.
QString frameFileName(const QString& sourcePath, double seconds);
// "<base>_<S>s-<E>s.gif", S and E cut towards zero.
QString gifFileName(const QString& sourcePath, double start, double end);

} // namespace MomentStudioMath
