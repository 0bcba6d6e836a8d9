// Sequence normalisation and its total duration.
#include "documents/TimelineSequence.h"

#include <cmath>

// Inside the initialisers the names mean the parameters, so the checks see the caller's raw
// values.
TimelineSequence::TimelineSequence(const QString& name, double frameRate, int width, int height,
                                   QList<TimelineClip> clips)
    : name(name.trimmed().isEmpty() ? QStringLiteral("Tallow Timeline") : name),
      frameRate(usableFrameRate(frameRate)),
      width(width > 0 ? width : 1920),
      height(height > 0 ? height : 1080),
      clips(std::move(clips)) {}

double TimelineSequence::totalDuration() const {
    double total = 0;
    // Durations are not clamped, so a clip whose end precedes its start lowers the total: 5 s and
    // -2 s give 3 s.
    for (const TimelineClip& clip : clips) total += clip.duration();
    return total;
}

double TimelineSequence::usableFrameRate(double rate) {
    // 1000 itself still passes.
    return std::isfinite(rate) && rate > 0 && rate <= fastestFrameRate ? rate : 24;
}
