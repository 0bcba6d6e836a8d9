// A named edit timeline: clips played back to back at one frame rate and
// frame size, as the FCPXML and EDL writers take it. Plain value; any thread.
#pragma once

#include "documents/TimelineClip.h"

#include <QList>
#include <QString>

struct TimelineSequence {
    QString name;
    double frameRate = 24;  // frames per second
    int width = 1920;
    int height = 1080;
    QList<TimelineClip> clips;

    // A blank name becomes "Tallow Timeline" (any other is kept untrimmed);
    // a rate that is not above 0, not finite or beyond `fastestFrameRate`
    // becomes 24; a width or height not above 0 becomes 1920 or 1080.
    TimelineSequence(const QString& name, double frameRate, int width, int height, QList<TimelineClip> clips);

    // Sum of the clips' durations; 0 without clips.
    double totalDuration() const;

    bool operator==(const TimelineSequence&) const = default;

    // No editing format runs faster; a larger rate is a mistake, and frame
    // counts from it could leave the writers' 64-bit range.
    static constexpr double fastestFrameRate = 1000;
    // `rate` when it is one the writers can count in, else 24. The writers
    // apply it again because the fields may be assigned after creation.
    static double usableFrameRate(double rate);
};
