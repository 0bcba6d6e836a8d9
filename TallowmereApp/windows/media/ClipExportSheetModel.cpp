/*
 * Holds the range, format and destination of one clip export and ties them to a preview player and
 * an exporter. The constructor proposes a range and a file name, load() starts the preview, and
 * the player's setupFinished brings the range into the media's real length. Edits to the range
 * then rename the default destination, and slider edits also pause and move the preview.
 * startExport() hands the current values to the exporter, whose status alone decides the phase and
 * the footer. Listeners redraw on changed().
 */
#include "media/ClipExportSheetModel.h"

#include "Platform/PathText.h"

#include <QFileInfo>
#include <cmath>

// Without an end the clip runs 5 s: a moment at 12 gives 12 to 17. An end too close is moved to
// half a second after the start: 12 to 12.2 becomes 12 to 12.5, while the proposed name still uses
// 12.2. m_player is built from m_source, which must therefore stay declared before it.
ClipExportSheetModel::ClipExportSheetModel(QString sourcePath, QString fileName, std::optional<double> loc,
                                           std::optional<double> locEnd, QString moviesFolder, QObject* parent)
    : QObject(parent), m_source(std::move(sourcePath)), m_fileName(std::move(fileName)), m_player(m_source) {
    double start = loc.value_or(0);
    if (!(start >= 0)) start = 0;  // negative or not a number
    const double rawEnd = locEnd.value_or(start + 5);
    m_start = start;
    m_end = std::max(rawEnd, start + 0.5);
    // The raw end names the proposal, before the media is opened.
    m_destination = VideoExporter::defaultDestination(
        m_source, start, rawEnd, moviesFolder.isEmpty() ? ExportNames::defaultFolder() : moviesFolder, std::nullopt);
    connect(&m_exporter, &VideoExporter::statusChanged, this, &ClipExportSheetModel::changed);
    // Every move of the playhead applies the range's end: loop or stop.
    connect(&m_player, &ClipPreviewPlayer::currentTimeChanged, this, [this] { m_player.checkBoundary(m_start, m_end); });
    // Also sent when the setup failed, so playerLoaded() can't assume a usable length.
    connect(&m_player, &ClipPreviewPlayer::setupFinished, this, &ClipExportSheetModel::playerLoaded);
}

void ClipExportSheetModel::load() { m_player.setup(m_start, m_end); }

// The player has already sought to the old start, so only edges that mediaLoaded() moved need a
// seek. The start comes last, so the preview rests there when both edges changed.
void ClipExportSheetModel::playerLoaded() {
    const double start = m_start;
    const double end = m_end;
    mediaLoaded(m_player.totalDuration(), m_player.isAudioOnly());
    // The corrections move the preview as the sliders would.
    if (m_end != end) {
        m_player.pause();
        m_player.seek(m_end, true);
    }
    if (m_start != start) {
        m_player.pause();
        m_player.seek(m_start, true);
    }
}

void ClipExportSheetModel::togglePlay() {
    if (m_player.isPlaying())
        m_player.pause();
    else
        m_player.play(m_start, m_end);
}

void ClipExportSheetModel::goToStart() {
    m_player.pause();
    m_player.seek(m_start, true);
}

void ClipExportSheetModel::goToEnd() {
    m_player.pause();
    m_player.seek(m_end, true);
}

void ClipExportSheetModel::toggleLoop() { m_player.setLooping(!m_player.isLooping()); }

void ClipExportSheetModel::toggleMute() { m_player.toggleMute(); }

// A fraction that isn't finite counts as 0, because clamping would let a NaN through to the
// player.
void ClipExportSheetModel::scrubStrip(double fraction) {
    const double x = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    m_player.pause();
    m_player.seek(effectiveMaxDuration() * x, true);
}

// Before the length is known, a range of 3 to 8 gets a scale of 10 and a range of 40 to 45 one of
// 45, so the end always fits on it.
double ClipExportSheetModel::effectiveMaxDuration() const { return m_duration > 0 ? m_duration : std::max(m_end, 10.0); }

// A length that isn't finite and positive is stored as 0, meaning unknown, and leaves the range
// alone. With 30 s of media a range of 40 to 45 first gets the end 30, then the start 25; with 3 s
// of media it becomes 0 to 3.
void ClipExportSheetModel::mediaLoaded(double totalDuration, bool isAudioOnly) {
    m_duration = std::isfinite(totalDuration) && totalDuration > 0 ? totalDuration : 0;
    if (m_duration > 0) {
        if (m_duration < m_end) m_end = m_duration;
        if (m_start >= m_end) m_start = std::max(m_end - std::min(m_duration, 5.0), 0.0);
        updateDestinationName();
    }
    m_audioOnly = isAudioOnly;
    // Runs after the renaming above, so the default name ends up with the audio extension.
    if (isAudioOnly) setQuality(ExportQuality::audioOnly);
    Q_EMIT changed();
}

// With a range of 5 to 10 in longer media, dragging the start to 9.95 pushes the end to 10.05. The
// push stops at the end of the scale.
void ClipExportSheetModel::setStartFromSlider(double value) {
    m_start = value;
    if (value >= m_end - 0.1) m_end = std::min(value + 0.1, effectiveMaxDuration());
    m_player.pause();
    m_player.seek(value, true);
    updateDestinationName();
    Q_EMIT changed();
}

// The mirror of the start slider: with a range of 5 to 10, an end dragged to 4 moves the start to
// 3.9, and never below 0.
void ClipExportSheetModel::setEndFromSlider(double value) {
    m_end = value;
    if (value <= m_start + 0.1) m_start = std::max(value - 0.1, 0.0);
    m_player.pause();
    m_player.seek(value, true);
    updateDestinationName();
    Q_EMIT changed();
}

// Takes the values as given and leaves the playhead alone. A playing preview obeys the new range
// from its next position change.
void ClipExportSheetModel::setRange(double start, double end) {
    m_start = start;
    m_end = end;
    updateDestinationName();
    Q_EMIT changed();
}

QList<ExportQuality> ClipExportSheetModel::formatOptions() const {
    if (m_audioOnly) return {ExportQuality::audioOnly};
    return ExportQualities::all();
}

QString ClipExportSheetModel::extensionAfterFormatChange(ExportQuality quality) {
    switch (quality) {
    case ExportQuality::proRes: return QStringLiteral("mov");
    case ExportQuality::audioOnly: return QStringLiteral("m4a");
    default: return QStringLiteral("mp4");
    }
}

QStringList ClipExportSheetModel::nameFilters(ExportQuality quality) {
    if (quality == ExportQuality::audioOnly) return {QStringLiteral("MPEG-4 audio (*.m4a)")};
    return {QStringLiteral("Movies (*.mp4 *.mov)")};
}

// The extension is looked for in the last path component only, so a dot in a folder name doesn't
// count. For "clip.mp4" four characters go, the dot included, before the new extension is added. A
// file the user picked keeps its name whatever the format.
void ClipExportSheetModel::setQuality(ExportQuality quality) {
    m_quality = quality;
    if (!m_custom) {
        const QString name = PathText::lastComponent(m_destination);
        const QString ext = PathText::extensionOf(name);
        const QString withoutExtension = ext.isEmpty() ? m_destination : m_destination.left(m_destination.size() - ext.size() - 1);
        m_destination = withoutExtension + QLatin1Char('.') + extensionAfterFormatChange(quality);
    }
    Q_EMIT changed();
}

void ClipExportSheetModel::chooseDestination(const QString& path) {
    if (path.isEmpty()) return;
    m_destination = path;
    m_custom = true;
    Q_EMIT changed();
}

// Keeps the folder of the current destination and rebuilds only the name. It doesn't emit
// changed(); the callers do that once their own state is complete.
void ClipExportSheetModel::updateDestinationName() {
    if (m_custom) return;
    const QString folder = QFileInfo(m_destination).path();
    m_destination = VideoExporter::defaultDestination(m_source, m_start, m_end, folder, m_quality);
}

void ClipExportSheetModel::startExport() {
    VideoExporter::Segment segment;
    segment.source = m_source;
    segment.start = m_start;
    segment.end = m_end;
    segment.destination = m_destination;
    segment.quality = m_quality;
    m_exporter.exportSegment(segment);
}

void ClipExportSheetModel::tryAgain() {
    m_exporter.reset();
    updateDestinationName();
    Q_EMIT changed();
}

void ClipExportSheetModel::backToClip() {
    m_exporter.reset();
    Q_EMIT changed();
}

// The player is cleaned up whether or not an export was running.
void ClipExportSheetModel::cancelOrClose() {
    if (m_exporter.isBusy()) m_exporter.cancel();
    m_player.cleanup();
}

// Preparing still shows the editor, so the sheet switches only when the export is really under
// way.
ClipExportSheetModel::Phase ClipExportSheetModel::phase() const {
    switch (m_exporter.status().kind) {
    case ExportStatus::Kind::idle:
    case ExportStatus::Kind::preparing: return Phase::editor;
    case ExportStatus::Kind::exporting: return Phase::exporting;
    case ExportStatus::Kind::success: return Phase::success;
    case ExportStatus::Kind::failed: return Phase::failed;
    case ExportStatus::Kind::cancelled: return Phase::cancelled;
    }
    return Phase::editor;
}

ClipExportSheetModel::Footer ClipExportSheetModel::footer() const {
    switch (m_exporter.status().kind) {
    case ExportStatus::Kind::success: return Footer::done;
    case ExportStatus::Kind::exporting: return Footer::cancelOnly;
    default: return Footer::cancelAndSave;
    }
}

// Rounding down keeps 100% for a finished export: 0.999 still shows 99%.
QString ClipExportSheetModel::progressText(double progress) {
    const int percent = int(std::floor(std::clamp(progress, 0.0, 1.0) * 100));
    return QStringLiteral("Saving clip… %1%").arg(percent);
}

// 3725.9 gives "1:02:05" and 59.9 gives "0:59"; negative or non-finite input gives "0:00".
QString ClipExportSheetModel::clock(double seconds) {
    const long long whole = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(seconds) : 0;
    if (whole < 3600) return QString::asprintf("%lld:%02lld", whole / 60, whole % 60);
    return QString::asprintf("%lld:%02lld:%02lld", whole / 3600, (whole / 60) % 60, whole % 60);
}
