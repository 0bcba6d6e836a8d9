// ClipExporter over the ffmpeg program: `ffmpeg -ss S -to E -i SRC` re-encoded
// with H.264 (CRF 18) and AAC into the destination, which it never replaces.
// The checks, the length probe and the run happen on a worker thread; cancel
// ends the child. One clip per instance; GUI thread for the calls.
#pragma once

#include "collections/ClipExporter.h"

#include <QString>
#include <atomic>
#include <memory>

class FFmpegClipExporter : public ClipExporter {
public:
    // `executable`: empty looks up "ffmpeg" in PATH.
    explicit FFmpegClipExporter(QString executable = {});
    ~FFmpegClipExporter() override;

    void exportSegment(const QString& source, double start, double end, const QString& destination,
                       std::function<void(const ClipExportResult&)> done) override;
    void cancel() override;

    // The work itself, on the calling thread (tests call it directly).
    static ClipExportResult run(const QString& executable, const QString& source, double start, double end,
                                const QString& destination, const std::atomic<bool>& cancelled);

private:
    QString m_executable;
    std::shared_ptr<std::atomic<bool>> m_cancelled = std::make_shared<std::atomic<bool>>(false);
};
