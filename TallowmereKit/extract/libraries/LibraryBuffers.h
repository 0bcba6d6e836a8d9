// The buffers handed to C libraries that write or read pixels in whole
// vector blocks: libswscale (RGBA pictures of decoded frames, encoder input),
// libavcodec and libavutil frames, OpenCV and Tesseract views of a picture.
// Such a library may run a block past a row's last pixel, and past the end of
// the last row, so a picture sized exactly to its pixels (Qt pads a row to 4
// bytes only) lets it overwrite the heap behind the picture. Every such
// buffer comes from here: rows start on 64-byte boundaries, the stride is a
// multiple of 64 and a spare stretch of at least a row follows the last one.
// Called by MediaReader, ClipExportSession, PerceptualHash, PersonDetector,
// GrabCutSubjectMask and TesseractEngine, once per frame or picture.
#pragma once

#include <QImage>
#include <QSize>

struct AVFrame;

namespace LibraryBuffers {

// The alignment and stride multiple of every buffer (FFmpeg's largest SIMD
// alignment, AVX-512).
inline constexpr int alignment = 64;

// A cleared picture of `size` in `format` that a library may write into with
// whole blocks; a null image for an empty size or when memory runs out.
QImage picture(QSize size, QImage::Format format);

// `source` converted to `format` in such a buffer, for a library to read.
QImage copy(const QImage& source, QImage::Format format);

// Gives `frame` (its format and size, or sample format, layout and count,
// set) buffers at `alignment` with FFmpeg's own padding; FFmpeg's error code
// on failure, else 0.
int allocateFrame(AVFrame* frame);

} // namespace LibraryBuffers
