#include "extract/libraries/HeifPicture.h"
#include "Platform/PathText.h"

#include "Platform/ReadableFile.h"

#include <QColorSpace>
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
struct OptionsDeleter {
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};

// The colour profile the file states (an ICC profile), for the caller to
// turn the pixels into sRGB; the default (invalid) space when there is none.
QColorSpace colorSpaceOf(heif_image_handle* handle) {
    if (heif_image_handle_get_color_profile_type(handle) == heif_color_profile_type_not_present) return {};
    const std::size_t size = heif_image_handle_get_raw_color_profile_size(handle);
    if (size == 0 || size > 4 * 1024 * 1024) return {};
    QByteArray profile(qsizetype(size), Qt::Uninitialized);
    if (heif_image_handle_get_raw_color_profile(handle, profile.data()).code != heif_error_Ok) return {};
    return QColorSpace::fromIccProfile(profile);
}

} // namespace

namespace HeifPicture {

bool isHeifName(const QString& path) {
    const QString suffix = PathText::typeExtensionOf(path);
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
    // Eight bits a channel whatever the file holds (10- and 12-bit pictures
    // too); libheif applies the file's rotation and mirroring while decoding.
    std::unique_ptr<heif_decoding_options, OptionsDeleter> options(heif_decoding_options_alloc());
    if (!options) return {};
    options->convert_hdr_to_8bit = 1;
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, options.get())
            .code != heif_error_Ok)
        return {};
    std::unique_ptr<heif_image, ImageDeleter> image(rawImage);
    if (heif_image_get_bits_per_pixel_range(image.get(), heif_channel_interleaved) != 8) return {};
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!plane || width <= 0 || height <= 0 || stride < width * 4) return {};
    // A file may store its colour already multiplied by alpha.
    const QImage::Format format = heif_image_is_premultiplied_alpha(image.get())
                                      ? QImage::Format_RGBA8888_Premultiplied
                                      : QImage::Format_RGBA8888;
    // Copy out, since the plane belongs to the libheif image released below.
    QImage picture = QImage(plane, width, height, stride, format).copy();
    if (const QColorSpace space = colorSpaceOf(handle.get()); space.isValid()) picture.setColorSpace(space);
    return picture;
}

} // namespace HeifPicture
