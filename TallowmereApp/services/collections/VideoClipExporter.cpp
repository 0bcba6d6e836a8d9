/*
 * Runs one clip export at a time through a privately owned VideoExporter and turns its final
 * status into a ClipExportResult. Each call fills a segment, attaches a one-shot listener to
 * runFinished and then starts the run. The caller hears back through its callback, either when the
 * run ends or at once if the exporter refuses to start.
 */
#include "collections/VideoClipExporter.h"

#include "media/VideoExporter.h"

VideoClipExporter::VideoClipExporter(QString scratchFolder) : m_exporter(std::make_unique<VideoExporter>()) {
    m_exporter->setScratchFolder(scratchFolder);
}

// Defaulted here, where VideoExporter is a complete type; the header only forward-declares it, and
// unique_ptr can't delete an incomplete type.
VideoClipExporter::~VideoClipExporter() = default;

void VideoClipExporter::exportSegment(const QString& source, double start, double end, const QString& destination,
                                      std::function<void(const ClipExportResult&)> done) {
    VideoExporter::Segment segment;
    segment.source = source;
    segment.start = start;
    segment.end = end;
    segment.destination = destination;
    segment.quality = ExportQuality::highQuality;
    // Shared so that the lambda can hold the handle of its own connection, which is only known
    // once connect returns.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(m_exporter.get(), &VideoExporter::runFinished, m_exporter.get(), [this, done, connection] {
        // Disconnected before `done` runs: `done` may start the next clip, whose end must not
        // reach this callback again.
        QObject::disconnect(*connection);
        const ExportStatus& status = m_exporter->status();
        ClipExportResult result;
        switch (status.kind) {
        case ExportStatus::Kind::success:
            result.status = ClipExportResult::Status::success;
            result.outputPath = status.outputPath;
            break;
        case ExportStatus::Kind::cancelled: result.status = ClipExportResult::Status::cancelled; break;
        default:
            result.status = ClipExportResult::Status::failed;
            result.message = status.message.isEmpty() ? QStringLiteral("Export failed.") : status.message;
            break;
        }
        done(result);
    });
    // Connected before the start so that an early finish isn't missed. On refusal the listener
    // must go, or the end of the run already in progress would be reported to this caller too.
    if (!m_exporter->exportSegment(segment)) {
        QObject::disconnect(*connection);
        done({ClipExportResult::Status::failed, {}, QStringLiteral("An export is already in progress.")});
    }
}

void VideoClipExporter::cancel() { m_exporter->cancel(); }
