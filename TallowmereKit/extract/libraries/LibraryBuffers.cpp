/*
 * Hands out zeroed, aligned pixel memory wrapped in QImages that free it themselves. picture()
 * works out the stride and the tail and allocates, copy() converts a source and moves its rows
 * into such a picture, and allocateFrame() leaves the layout to FFmpeg. Failure shows as a null
 * image or a negative code, so callers check before they write.
 */
#include "extract/libraries/LibraryBuffers.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <QPixelFormat>

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Rounds up to the next multiple of 64: 400 becomes 463 / 64 = 7 blocks, so 448.
constexpr qsizetype roundedUp(qsizetype value) { return (value + LibraryBuffers::alignment - 1) / LibraryBuffers::alignment * LibraryBuffers::alignment; }

// Runs when the last QImage sharing the buffer lets go of it.
void release(void* buffer) { std::free(buffer); }

} // namespace

namespace LibraryBuffers {

QImage picture(QSize size, QImage::Format format) {
    if (size.isEmpty() || format == QImage::Format_Invalid) return QImage();
    const qsizetype bits = QImage::toPixelFormat(format).bitsPerPixel();
    if (bits <= 0) return QImage();
    constexpr qsizetype most = std::numeric_limits<int>::max();
    // Rounds bits up to whole bytes: 10 pixels of 1 bit take 17 / 8 = 2.
    const qsizetype rowBytes = (qsizetype(size.width()) * bits + 7) / 8;
    if (rowBytes > most / 2) return QImage();
    const qsizetype stride = roundedUp(rowBytes);
    // The spare stretch after the last row takes a whole row's overrun and
    // the blocks of a library that reads or writes 16 pixels of 4 channels
    // of float at once.
    const qsizetype spare = std::max<qsizetype>(stride, 4 * alignment);
    // Dividing instead of multiplying keeps the check itself from overflowing, and holds the total
    // within an int.
    if (qsizetype(size.height()) > (most - spare) / stride) return QImage();
    const qsizetype total = stride * size.height() + spare;
    // aligned_alloc wants a size that is a multiple of the alignment; stride and spare both are.
    auto* buffer = static_cast<uchar*>(std::aligned_alloc(alignment, std::size_t(total)));
    if (!buffer) return QImage();
    // Cleared, so what a library reads of the padding is defined.
    std::memset(buffer, 0, std::size_t(total));
    QImage image(buffer, size.width(), size.height(), stride, format, &release, buffer);
    if (image.isNull()) std::free(buffer);
    return image;
}

QImage copy(const QImage& source, QImage::Format format) {
    if (source.isNull()) return QImage();
    const QImage converted = source.format() == format ? source : source.convertToFormat(format);
    if (converted.isNull()) return QImage();
    QImage padded = picture(converted.size(), format);
    if (padded.isNull()) return QImage();
    // Only pixel bytes are copied, since the two strides may differ.
    const std::size_t rowBytes =
        std::size_t((qsizetype(converted.width()) * converted.depth() + 7) / 8);
    for (int y = 0; y < converted.height(); ++y)
        std::memcpy(padded.scanLine(y), converted.constScanLine(y), rowBytes);
    // An indexed picture's pixels mean nothing without their colour table.
    padded.setColorTable(converted.colorTable());
    padded.setDotsPerMeterX(converted.dotsPerMeterX());
    padded.setDotsPerMeterY(converted.dotsPerMeterY());
    return padded;
}

int allocateFrame(AVFrame* frame) { return av_frame_get_buffer(frame, alignment); }

} // namespace LibraryBuffers
