// The values callers of the clip exporter choose from and read: the export
// qualities (with their text identifiers, display titles and the FFmpeg
// encoding each one stands for), the framings, the exporter's status and the
// outcome of one run of the encoding session. Plain values; any thread.
#pragma once

#include <QList>
#include <QString>
#include <optional>

enum class ExportQuality { passthrough, highQuality, proRes, hevc, audioOnly };

namespace ExportQualities {
// Every quality, in the order lists show them.
const QList<ExportQuality>& all();
// The text identifier ("Universal H.264 (MP4)"), which names the value in settings and lists.
QString rawValue(ExportQuality quality);
// None for any text that is not one of the identifiers (case names included).
std::optional<ExportQuality> fromRawValue(const QString& raw);
// The title a format picker shows ("MP4 (Plays Everywhere)").
QString title(ExportQuality quality);
// The encoding this build writes for the quality, as a short description of
// the FFmpeg encoders ("libx264 CRF 18 + AAC").
QString presetName(ExportQuality quality);
} // namespace ExportQualities

enum class AspectCropMode { original, vertical9x16, square1x1 };

namespace AspectCropModes {
const QList<AspectCropMode>& all();
// Also the framing's display name ("9:16 Vertical").
QString rawValue(AspectCropMode mode);
std::optional<AspectCropMode> fromRawValue(const QString& raw);
} // namespace AspectCropModes

// Progress and outcome of the current or last export. Equal when the kind
// and its payload are equal.
struct ExportStatus {
    enum class Kind { idle, preparing, exporting, success, failed, cancelled };
    Kind kind = Kind::idle;
    double progress = 0;  // exporting: 0 to 1
    QString outputPath;   // success: where the file ended up
    QString message;      // failed: for the user

    static ExportStatus idle() { return {}; }
    static ExportStatus preparing() { return {Kind::preparing, 0, {}, {}}; }
    static ExportStatus exporting(double progress) { return {Kind::exporting, progress, {}, {}}; }
    static ExportStatus success(const QString& path) { return {Kind::success, 0, path, {}}; }
    static ExportStatus failed(const QString& message) { return {Kind::failed, 0, {}, message}; }
    static ExportStatus cancelled() { return {Kind::cancelled, 0, {}, {}}; }

    // Busy while preparing or exporting: no new export starts then.
    bool isBusy() const { return kind == Kind::preparing || kind == Kind::exporting; }
    bool operator==(const ExportStatus& other) const;
    // For logs and the helper's output: "exporting 0.42", "failed: …".
    QString describe() const;
};

// What one run of the encoding session reports to the exporter.
struct ExportOutcome {
    enum class Kind { success, failed, incompatible, cancelled };
    Kind kind = Kind::failed;
    QString outputPath;  // success
    QString message;     // failed, incompatible
};
