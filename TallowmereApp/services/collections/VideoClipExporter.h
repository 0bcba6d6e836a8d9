// The collections' clip batch over the clip exporter: each clip is a
// highQuality segment export (H.264 + AAC MP4 with +faststart) run by a
// VideoExporter of its own, so the drawer's clips come out of the same
// engine as the clip export sheet's. GUI thread.
#pragma once

#include "collections/ClipExporter.h"

#include <QString>
#include <memory>

class VideoExporter;

class VideoClipExporter : public ClipExporter {
public:
    // `scratchFolder` empty: the application's scratch folder.
    explicit VideoClipExporter(QString scratchFolder = {});
    ~VideoClipExporter() override;

    void exportSegment(const QString& source, double start, double end, const QString& destination,
                       std::function<void(const ClipExportResult&)> done) override;
    void cancel() override;

private:
    std::unique_ptr<VideoExporter> m_exporter;
};
