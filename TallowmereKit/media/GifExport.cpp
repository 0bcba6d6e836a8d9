/*
 * Takes one frame per planned time from the video, then encodes them all in memory in a single
 * call. Cancellation is polled between steps and leaves by exception, so a frame read or the
 * encoding itself runs to its end first.
 */
#include "media/GifExport.h"

#include "documents/AnimatedGIF.h"
#include "documents/CancellationToken.h"
#include "extract/libraries/MediaReader.h"

#include <QList>

namespace GifExport {

QByteArray encode(const QString& path, double start, double end, double fps, int maxWidth,
                  const std::function<void(double)>& onProgress, const std::atomic<bool>* cancelled) {
    const auto check = [cancelled] {
        if (cancelled && cancelled->load()) throw CancellationError();
    };
    check();
    const AnimatedGIF::SamplePlan plan = AnimatedGIF::samplePlan(start, end, fps);
    QList<QImage> frames;
    {
        // The inner block closes the reader before encoding starts. A file without video still
        // walks the loop and then fails with 500 on the empty list.
        MediaReader reader(path);
        const bool readable = reader.isOpen() && reader.hasVideo();
        for (qsizetype i = 0; i < plan.times.size(); ++i) {
            check();
            if (readable) {
                // An unreadable sample is skipped; the others keep their delay.
                if (std::optional<MediaReader::Frame> frame = reader.exactFrame(plan.times[i], std::max(1, maxWidth)))
                    frames.append(frame->image);
            }
            // Skipped samples count too: the third of ten reports 3 / 10 * 0.85 = 0.255.
            if (onProgress) onProgress(double(i + 1) / double(plan.times.size()) * 0.85);
        }
    }
    check();
    if (frames.isEmpty()) throw ExportError(500, QStringLiteral("Failed to extract frames for GIF."));
    // A lone frame is doubled, so the encoder gets at least two.
    if (frames.size() == 1) frames.append(frames.front());
    check();
    const QByteArray data = AnimatedGIF::encodeWithDelay(frames, plan.frameDelay);
    check();
    if (data.isEmpty()) throw ExportError(502, QStringLiteral("Failed to finalize GIF export."));
    if (onProgress) onProgress(1.0);
    return data;
}

} // namespace GifExport
