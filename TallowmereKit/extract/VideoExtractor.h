// Samples a video at a fixed interval, drops frames that repeat the last one
// kept, and writes the rest as JPEG pictures with the stretch of time each
// stands for. Called by the indexing pipeline for every video, on its worker
// thread. Stateless; any thread.
#pragma once

#include "indexing/MediaPiece.h"

#include <QImage>
#include <QList>
#include <QString>
#include <cstdint>

namespace VideoExtractor {

struct Result {
    QList<MediaPiece> frames;  // in time order
    double duration = 0;
    bool hasAudio = false;

    bool operator==(const Result&) const = default;
};

// At most `maxFrames` requests over the whole video, `every` seconds apart or
// wider. Throws ExtractError::unreadable when the file can't be opened or a
// frame picture can't be written.
Result keyframes(const QString& path, double every, int maxPixel, int maxFrames, const QString& folder);

// The times requested for a video of `duration` seconds.
QList<double> requestTimes(double duration, double every, int maxFrames);

// 64-bit fingerprints of a picture drawn into a tiny grey grid; 0 when the
// grid can't be made.
std::uint64_t averageHash(const QImage& picture);
std::uint64_t differenceHash(const QImage& picture);

}  // namespace VideoExtractor
