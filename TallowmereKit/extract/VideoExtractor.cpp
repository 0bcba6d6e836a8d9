/*
 * Turns a video into a short list of key frame pictures, each with the stretch of time it stands
 * for. requestTimes spreads the requests over the duration, the reader answers each with a key
 * frame, and keyframes compares that frame's time and its two fingerprints with the frame kept
 * last. Frames that pass are written to the folder, and once all are known each end is set to the
 * next start.
 */
#include "extract/VideoExtractor.h"

#include "extract/ExtractError.h"
#include "extract/ImageExtractor.h"
#include "extract/libraries/MediaReader.h"

#include <QUuid>

#include <bit>
#include <cmath>

namespace {

// Two answers closer than this are the same key frame.
constexpr double sameFrameSeconds = 0.25;
// Frames this close in both fingerprints look the same.
constexpr int averageBits = 4;
constexpr int differenceBits = 6;
constexpr double timeScale = 600;

QImage greyGrid(const QImage& picture, int width, int height) {
    if (picture.isNull()) return QImage();
    // The aspect ratio is ignored so that the grid has exactly the size the hash loops index.
    return picture.convertToFormat(QImage::Format_Grayscale8)
        .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

namespace VideoExtractor {

std::uint64_t averageHash(const QImage& picture) {
    const QImage grid = greyGrid(picture, 8, 8);
    if (grid.isNull() || grid.width() != 8 || grid.height() != 8) return 0;
    unsigned sum = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) sum += grid.constScanLine(y)[x];
    // The division drops the remainder and the comparison below is strict, so a grid of equal
    // greys, all 100 say, gives mean 100 and hash 0.
    const unsigned mean = sum / 64;
    std::uint64_t hash = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (grid.constScanLine(y)[x] > mean) hash |= std::uint64_t(1) << (y * 8 + x);
    return hash;
}

std::uint64_t differenceHash(const QImage& picture) {
    // Nine columns give eight neighbour pairs per row, one bit each: a row starting 10, 8, 8 sets
    // bit 0 and leaves bit 1 clear.
    const QImage grid = greyGrid(picture, 9, 8);
    if (grid.isNull() || grid.width() != 9 || grid.height() != 8) return 0;
    std::uint64_t hash = 0;
    for (int r = 0; r < 8; ++r) {
        const uchar* row = grid.constScanLine(r);
        for (int c = 0; c < 8; ++c)
            if (row[c + 1] < row[c]) hash |= std::uint64_t(1) << (8 * r + c);
    }
    return hash;
}

QList<double> requestTimes(double duration, double every, int maxFrames) {
    QList<double> times;
    if (!(duration > 0) || !std::isfinite(duration)) return times;
    // The wider spacing wins: 10 s with every = 2 and maxFrames = 3 gives a step of 3.33 and
    // requests near 0.5, 3.83 and 7.17. A maxFrames of zero or less sets no cap.
    double step = std::max(maxFrames > 0 ? duration / maxFrames : 0.0, every);
    // A step of zero or less would never end; one frame is all such a call gets.
    if (!(step > 0) || !std::isfinite(step)) step = duration;
    const double first = std::min(duration * 0.5, 0.5);
    for (long k = 0;; ++k) {
        const double t = std::round((first + double(k) * step) * timeScale) / timeScale;
        if (!(t < duration)) break;
        times.push_back(t);
    }
    return times;
}

Result keyframes(const QString& path, double every, int maxPixel, int maxFrames, const QString& folder) {
    MediaReader reader(path);
    if (!reader.isOpen()) throw ExtractError::unreadable(reader.error());
    Result result;
    result.hasAudio = reader.hasAudio();
    const auto length = reader.duration();
    result.duration = length && std::isfinite(*length) ? *length : 0;
    // hasAudio is already filled in, so a file without video still reports its sound.
    if (!(result.duration > 0) || !reader.hasVideo()) return result;

    bool haveKept = false;
    double lastTime = 0;
    std::uint64_t lastAverage = 0, lastDifference = 0;
    for (const double requested : requestTimes(result.duration, every, maxFrames)) {
        auto frame = reader.keyFrame(requested, maxPixel);
        if (!frame) continue;
        const double t = std::isfinite(frame->time) && frame->time > 0 ? frame->time : 0;
        // Neighbouring requests can be answered by the same key frame; comparing the answered
        // times drops it before any hashing.
        if (haveKept && std::abs(t - lastTime) < sameFrameSeconds) continue;
        const std::uint64_t average = averageHash(frame->image);
        const std::uint64_t difference = differenceHash(frame->image);
        // Both fingerprints must be close to drop a frame. The comparison is with the last frame
        // kept, not the last one seen, so a slow change adds up until a frame is kept.
        if (haveKept && std::popcount(average ^ lastAverage) <= averageBits &&
            std::popcount(difference ^ lastDifference) <= differenceBits)
            continue;
        const QString picture = folder + QLatin1Char('/') +
                                QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".jpg");
        ImageExtractor::write(frame->image, picture, false);
        // The end is provisional; the loop at the bottom leaves it standing only for the last
        // frame. Starts 1, 4 and 9 in 12 s become 1 to 4, 4 to 9 and 9 to 12.
        result.frames.push_back({picture, t, result.duration});
        haveKept = true;
        lastTime = t;
        lastAverage = average;
        lastDifference = difference;
    }
    for (qsizetype i = 0; i + 1 < result.frames.size(); ++i) result.frames[i].end = result.frames[i + 1].start;
    return result;
}

}  // namespace VideoExtractor
