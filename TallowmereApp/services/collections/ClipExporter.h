// Renders one stretch of a recording into an MP4 file, for the collections'
// clip batch: one exporter per clip, never reused. `exportSegment` returns at
// once and calls `done` on the GUI thread with success (the written file),
// failed (a message for the user) or cancelled. The application's batch uses
// `VideoClipExporter`, over the core's clip exporter; tests hand their own.
#pragma once

#include <QString>
#include <functional>

struct ClipExportResult {
    enum class Status { success, failed, cancelled };
    Status status = Status::failed;
    QString outputPath;  // success
    QString message;     // failed
};

class ClipExporter {
public:
    virtual ~ClipExporter() = default;
    // The range is clamped into the recording; the destination's folder is
    // made when missing; the source is never written over.
    virtual void exportSegment(const QString& source, double start, double end, const QString& destination,
                               std::function<void(const ClipExportResult&)> done) = 0;
    // Stops the export under way; its `done` then reports cancelled.
    virtual void cancel() = 0;
};
