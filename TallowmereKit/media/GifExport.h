// The animated picture of a stretch of a video: exact frames at the sample
// plan's times (AnimatedGIF::samplePlan), each upright and scaled to fit a
// `maxWidth` square, encoded in memory as a looping GIF with the plan's
// delay. Blocks; run it off the GUI thread. Any thread.
#pragma once

#include "Platform/Error.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>

// An error of the exporter with its code: 409 busy, 500 no frames, 501 no
// GIF writer, 502 the GIF could not be finished.
class ExportError : public TallowmereError {
public:
    ExportError(int code, const QString& message) : TallowmereError(message), m_code(code) {}
    int code() const noexcept { return m_code; }
    static inline const QString domain = QStringLiteral("VideoExporter");

private:
    int m_code;
};

namespace GifExport {

// Progress runs 0 … 0.85 while frames are taken (after each sample) and
// reaches 1 at the end. Throws CancellationError when `cancelled` is set
// at any check, ExportError 500 when no frame could be read (also for a
// file that is not a video), 502 when the GIF came out empty.
QByteArray encode(const QString& path, double start, double end, double fps, int maxWidth,
                  const std::function<void(double)>& onProgress, const std::atomic<bool>* cancelled);

} // namespace GifExport
