// The representative still of a video for a search by picture: the frame near
// 1 s (the middle of a clip of 1 to 2 s, the first frame of a shorter one),
// upright, at most 640 pixels on its long side. Decoded on a pool thread so
// the panel never waits on a slow or stuck file; every media operation has a
// time limit and the whole decode a deadline, after which the answer is none.
#pragma once

#include <QImage>
#include <QObject>
#include <functional>
#include <optional>

namespace PanelVideoStill {

// Seconds into a clip of `duration` seconds (none when it is unknown).
double representativeTime(std::optional<double> duration);

// Decodes off the calling thread and calls `done` on `context`'s thread with
// the picture (null when there is none or the limit passed). Nothing is
// called when `context` is gone by then.
void extract(const QString& path, double limitSeconds, QObject* context, std::function<void(QImage)> done);

// The decode itself, on the calling thread (the pool's work; tests).
QImage decode(const QString& path, double limitSeconds);

} // namespace PanelVideoStill
