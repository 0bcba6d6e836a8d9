/*
 * Recognises HEIF data, reports a picture's size and decodes it to RGBA with libheif. Both size()
 * and read() go through open(), which yields a context with its primary image handle or nothing.
 * Failures come back as an empty optional or a null image, without a reason.
 */
#include "extract/libraries/HeifReader.h"

#include "Platform/ReadableFile.h"

#include <libheif/heif.h>

#include <memory>
#include <unistd.h>

namespace {

struct ContextFree { void operator()(heif_context* c) const { heif_context_free(c); } };
struct HandleFree { void operator()(heif_image_handle* h) const { heif_image_handle_release(h); } };
struct ImageFree { void operator()(heif_image* i) const { heif_image_release(i); } };

// The handle is declared after the context so that it is released first.
struct Opened {
    std::unique_ptr<heif_context, ContextFree> context;
    std::unique_ptr<heif_image_handle, HandleFree> handle;
};

std::optional<Opened> open(const QString& path) {
    Opened opened{std::unique_ptr<heif_context, ContextFree>(heif_context_alloc()), nullptr};
    if (!opened.context) return std::nullopt;
    const ReadableFile file(path);
    if (!file.isOpen()) return std::nullopt;
    if (heif_context_read_from_file(opened.context.get(), file.libraryPath().constData(), nullptr).code != heif_error_Ok)
        return std::nullopt;
    heif_image_handle* handle = nullptr;
    if (heif_context_get_primary_image_handle(opened.context.get(), &handle).code != heif_error_Ok) return std::nullopt;
    opened.handle.reset(handle);
    return opened;
}

}  // namespace

namespace HeifReader {

// A "maybe" counts as yes, so a file accepted here can still fail to decode.
bool startsLikeHeif(const QByteArray& head) {
    const heif_filetype_result kind =
        heif_check_filetype(reinterpret_cast<const uint8_t*>(head.constData()), int(head.size()));
    return kind == heif_filetype_yes_supported || kind == heif_filetype_maybe;
}

// Takes the dimensions from the handle, so no pixels are decoded.
std::optional<QSize> size(const QString& path) {
    auto opened = open(path);
    if (!opened) return std::nullopt;
    return QSize(heif_image_handle_get_width(opened->handle.get()), heif_image_handle_get_height(opened->handle.get()));
}

QImage read(const QString& path, int maxPixel) {
    auto opened = open(path);
    if (!opened) return QImage();
    // Checked on the handle, before pixels are decoded. 20000x10000 is exactly 200,000,000 and
    // passes; one more row is refused. The 64-bit product keeps large sides from overflowing int.
    const int width = heif_image_handle_get_width(opened->handle.get());
    const int height = heif_image_handle_get_height(opened->handle.get());
    // Qt refuses pictures above its allocation limit too; stay in step with it.
    if (width <= 0 || height <= 0 || qint64(width) * height > 200LL * 1000 * 1000) return QImage();
    heif_image* decoded = nullptr;
    if (heif_decode_image(opened->handle.get(), &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code !=
        heif_error_Ok)
        return QImage();
    std::unique_ptr<heif_image, ImageFree> image(decoded);
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int w = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int h = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!plane || w <= 0 || h <= 0) return QImage();
    // The QImage constructor only wraps libheif's plane, which is released when `image` goes out
    // of scope, so the pixels must be copied. The stride is passed because rows may be padded.
    QImage result = QImage(plane, w, h, stride, QImage::Format_RGBA8888).copy();
    // Shrinks only: 4000x3000 with a limit of 1000 becomes 1000x750, while a limit of 0 keeps the
    // full size.
    if (maxPixel > 0 && std::max(w, h) > maxPixel)
        result = result.scaled(maxPixel, maxPixel, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return result;
}

}  // namespace HeifReader
