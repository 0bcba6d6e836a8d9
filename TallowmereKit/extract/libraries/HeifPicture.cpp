#include "extract/libraries/HeifPicture.h"

#include "Platform/ReadableFile.h"

#include <QFileInfo>
#include <libheif/heif.h>
#include <memory>

namespace {

// Pictures beyond this side are refused rather than decoded into gigabytes.
constexpr int maximumSide = 16384;

struct ContextDeleter {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleDeleter {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageDeleter {
    void operator()(heif_image* image) const { heif_image_release(image); }
};

} // namespace

namespace HeifPicture {

bool isHeifName(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("heic") || suffix == QLatin1String("heif") || suffix == QLatin1String("hif") ||
           suffix == QLatin1String("avif");
}

QImage decode(const QString& path) {
    std::unique_ptr<heif_context, ContextDeleter> context(heif_context_alloc());
    if (!context) return {};
    heif_context_set_maximum_image_size_limit(context.get(), maximumSide);
    const ReadableFile file(path);
    if (!file.isOpen()) return {};
    if (heif_context_read_from_file(context.get(), file.libraryPath().constData(), nullptr).code != heif_error_Ok) return {};
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok) return {};
    std::unique_ptr<heif_image_handle, HandleDeleter> handle(rawHandle);
    heif_image* rawImage = nullptr;
    // libheif applies the file's rotation and mirroring while decoding.
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code !=
        heif_error_Ok)
        return {};
    std::unique_ptr<heif_image, ImageDeleter> image(rawImage);
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!plane || width <= 0 || height <= 0 || stride < width * 4) return {};
    // Copy out, since the plane belongs to the libheif image released below.
    return QImage(plane, width, height, stride, QImage::Format_RGBA8888).copy();
}

} // namespace HeifPicture
