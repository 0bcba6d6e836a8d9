/*
 * Two constant tables tie each quality and framing to its texts, and the lookups in both
 * directions scan them, so an identifier and its value cannot drift apart. The lists returned by
 * all() are written out separately and need their own entry when a value is added. ExportStatus
 * compares and prints only the payload that belongs to its kind.
 */
#include "media/ExportTypes.h"

namespace {

struct QualityRow {
    ExportQuality quality;
    const char* raw;
    const char* title;
    const char* preset;
};
// The second column is what fromRawValue matches, so changing it makes text saved earlier
// unreadable; the title and preset columns are only shown.
constexpr QualityRow qualityRows[] = {
    {ExportQuality::passthrough, "Lossless (Fastest)", "Original Quality (Fastest)", "stream copy"},
    {ExportQuality::highQuality, "Universal H.264 (MP4)", "MP4 (Plays Everywhere)", "libx264 CRF 18 yuv420p + AAC"},
    {ExportQuality::proRes, "Apple ProRes 422 (Master)", "ProRes (For Editing)", "prores_ks profile 2 + pcm_s16le"},
    {ExportQuality::hevc, "HEVC / H.265 (Compact)", "HEVC (Smaller File)", "libx265 hvc1 + AAC"},
    {ExportQuality::audioOnly, "Audio Extract (M4A)", "Audio Only (M4A)", "AAC"},
};

struct CropRow {
    AspectCropMode mode;
    const char* raw;
};
constexpr CropRow cropRows[] = {
    {AspectCropMode::original, "Original"},
    {AspectCropMode::vertical9x16, "9:16 Vertical"},
    {AspectCropMode::square1x1, "1:1 Square"},
};

const QualityRow& rowOf(ExportQuality quality) {
    for (const QualityRow& row : qualityRows)
        if (row.quality == quality) return row;
    // A value without a row falls back to passthrough, which keeps the returned reference valid;
    // the first row must therefore stay a sensible default.
    return qualityRows[0];
}

} // namespace

namespace ExportQualities {

// The list is built on the first call and lives until the program ends, so callers may hold the
// reference.
const QList<ExportQuality>& all() {
    static const QList<ExportQuality> list{ExportQuality::passthrough, ExportQuality::highQuality, ExportQuality::proRes,
                                           ExportQuality::hevc, ExportQuality::audioOnly};
    return list;
}
QString rawValue(ExportQuality quality) { return QString::fromUtf8(rowOf(quality).raw); }
// The match is exact, including case and spaces: "hevc" and the title "HEVC (Smaller File)" both
// give none.
std::optional<ExportQuality> fromRawValue(const QString& raw) {
    for (const QualityRow& row : qualityRows)
        if (raw == QString::fromUtf8(row.raw)) return row.quality;
    return std::nullopt;
}
QString title(ExportQuality quality) { return QString::fromUtf8(rowOf(quality).title); }
QString presetName(ExportQuality quality) { return QString::fromUtf8(rowOf(quality).preset); }

} // namespace ExportQualities

namespace AspectCropModes {

const QList<AspectCropMode>& all() {
    static const QList<AspectCropMode> list{AspectCropMode::original, AspectCropMode::vertical9x16,
                                            AspectCropMode::square1x1};
    return list;
}
QString rawValue(AspectCropMode mode) {
    for (const CropRow& row : cropRows)
        if (row.mode == mode) return QString::fromUtf8(row.raw);
    // Unlike rowOf, a framing without a row yields an empty string, not the first row's text.
    return {};
}
std::optional<AspectCropMode> fromRawValue(const QString& raw) {
    for (const CropRow& row : cropRows)
        if (raw == QString::fromUtf8(row.raw)) return row.mode;
    return std::nullopt;
}

} // namespace AspectCropModes

bool ExportStatus::operator==(const ExportStatus& other) const {
    if (kind != other.kind) return false;
    switch (kind) {
    // Exact comparison of doubles: 0.421 and 0.424 are different states, though describe() prints
    // "0.42" for both.
    case Kind::exporting: return progress == other.progress;
    case Kind::success: return outputPath == other.outputPath;
    case Kind::failed: return message == other.message;
    // Idle, preparing and cancelled carry no payload, so an equal kind is enough.
    default: return true;
    }
}

QString ExportStatus::describe() const {
    switch (kind) {
    case Kind::idle: return QStringLiteral("idle");
    case Kind::preparing: return QStringLiteral("preparing");
    case Kind::exporting: return QStringLiteral("exporting %1").arg(progress, 0, 'f', 2);
    case Kind::success: return QStringLiteral("success: ") + outputPath;
    case Kind::failed: return QStringLiteral("failed: ") + message;
    case Kind::cancelled: return QStringLiteral("cancelled");
    }
    return {};
}
