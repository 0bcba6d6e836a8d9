// One stretch of one media file in an edit timeline: the value the
// collections drawer, the timeline export sheet and the reel exporter hand to
// the FCPXML and EDL writers. Plain value; any thread.
#pragma once

#include <QString>
#include <QUrl>
#include <QUuid>
#include <optional>

struct TimelineClip {
    QUuid id;
    QUrl fileURL;
    QString fileName;
    double startTime = 0;  // seconds into the file
    double endTime = 0;
    std::optional<QString> name;  // the user's title; the writers fall back to fileName

    // Normalises the times: a start below 0, not a number, infinite or beyond
    // `longestSeconds` becomes 0; an end that is not after the start (or not
    // a finite time within the bound) becomes start + 0.1 s.
    TimelineClip(QUuid id, QUrl fileURL, QString fileName, double startTime, double endTime,
                 std::optional<QString> name = std::nullopt);

    // endTime − startTime, not clamped: a clip changed after creation may
    // report zero or less.
    double duration() const { return endTime - startTime; }

    bool operator==(const TimelineClip&) const = default;

    // The longest time a clip may name: beyond it frame counts of any
    // supported rate would no longer fit the writers' 64-bit arithmetic.
    static constexpr double longestSeconds = 1e9;
};
