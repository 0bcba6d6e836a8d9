// The builtin image embedder's HEIF pictures, decoded through libheif (a part
// of the fields module, Platform/FieldsModule.h).
#include "EmbedderHeifPicture.h"

#include <libheif/heif.h>
#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Never enlarges: a size already within maxSide comes back unchanged. With maxSide 1000, 4000 ×
// 3000 becomes 1000 × 750; a 5000 × 2 strip would scale to height 0 in integer arithmetic, so
// expandedTo lifts it to 1000 × 1.
QSize boundedSize(QSize size, int maxSide) {
    if (std::max(size.width(), size.height()) <= maxSide) return size;
    return size.scaled(maxSide, maxSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

} // namespace

namespace EmbedderHeifPicture {

// A HEIF kind that libheif recognises but can't decode still counts, so the answer is about the
// format and not a promise that decode succeeds. An undecided result, as for too short a head,
// counts as no.
bool looksLikeHeif(const QByteArray& head) {
    const heif_filetype_result kind = heif_check_filetype(reinterpret_cast<const uint8_t*>(head.constData()), int(head.size()));
    return kind == heif_filetype_yes_supported || kind == heif_filetype_yes_unsupported;
}

std::variant<QImage, QString> decode(const QByteArray& path, int maxSide) {
    const auto failure = [](const heif_error& error) {
        return QStringLiteral("can't read HEIF picture: ") + QString::fromUtf8(error.message ? error.message : "unknown error");
    };
    // Declared before the handle and the image, so it is freed after them on every return path.
    std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(), heif_context_free);
    if (!context) return QStringLiteral("can't read HEIF picture: out of memory");
    heif_error error = heif_context_read_from_file(context.get(), path.constData(), nullptr);
    if (error.code != heif_error_Ok) return failure(error);
    heif_image_handle* rawHandle = nullptr;
    error = heif_context_get_primary_image_handle(context.get(), &rawHandle);
    if (error.code != heif_error_Ok) return failure(error);
    std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> handle(rawHandle, heif_image_handle_release);
    heif_image* rawImage = nullptr;
    // Interleaved RGBA puts all channels in one plane of 4 bytes a pixel, the layout of
    // Format_RGBA8888, so rows can be copied as they are.
    error = heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr);
    if (error.code != heif_error_Ok) return failure(error);
    std::unique_ptr<heif_image, decltype(&heif_image_release)> image(rawImage, heif_image_release);
    const QSize size(heif_image_get_width(image.get(), heif_channel_interleaved),
                     heif_image_get_height(image.get(), heif_channel_interleaved));
    if (size.isEmpty()) return QStringLiteral("can't read HEIF picture: no pixels");
    const QSize target = boundedSize(size, maxSide);
    if (target != size) {
        heif_image* rawScaled = nullptr;
        error = heif_image_scale_image(image.get(), &rawScaled, target.width(), target.height(), nullptr);
        if (error.code != heif_error_Ok) return failure(error);
        // Frees the full-size image; the plane must be fetched after this, or it would point into
        // freed memory.
        image.reset(rawScaled);
    }
    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    if (!pixels) return QStringLiteral("can't read HEIF picture: no pixels");
    QImage copy(target, QImage::Format_RGBA8888);
    if (copy.isNull()) return QStringLiteral("can't read HEIF picture: out of memory");
    // Row by row, because libheif's stride may include padding beyond width × 4. The copy owns its
    // pixels and so outlives the image released on return.
    for (int y = 0; y < target.height(); ++y)
        std::memcpy(copy.scanLine(y), pixels + qsizetype(y) * stride, size_t(target.width()) * 4);
    return copy;
}

} // namespace EmbedderHeifPicture
