// Short animated GIFs of a stretch of a video: the times of the frames taken
// at a steady rate, and the writer that quantises each frame to its own
// 256-colour table and writes a looping GIF89a (GifExport reads the frames).
// Synchronous; callers run it off the GUI thread. Any thread; no shared state.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace AnimatedGIF {

// The times (seconds) of the frames of [start, end) at `fps`; at least the
// start itself.
QList<double> frameTimes(double start, double end, int fps);

// A looping GIF of `frames` shown `fps` times a second (delays rounded to
// hundredths, spread so the total stays right). Empty for no frames.
QByteArray encode(const QList<QImage>& frames, int fps);

// The sample times of an animated picture of [start, end): the rate kept
// within 1 … 30 (not a number: 1), a start before 0 at 0, at most 8 s, at
// least two samples (both at the start for an empty stretch, shown
// max(1/rate, 0.05) s each); otherwise ceil(duration × rate) samples a step
// apart, each shown max(step, 0.02) s.
struct SamplePlan {
    QList<double> times;
    double frameDelay = 0;  // seconds
};
SamplePlan samplePlan(double start, double end, double fps);

// A looping GIF of `frames`, each shown `frameDelay` seconds (stored as
// round(100 × delay) hundredths, at least one). Empty for no frames.
QByteArray encodeWithDelay(const QList<QImage>& frames, double frameDelay);

} // namespace AnimatedGIF
