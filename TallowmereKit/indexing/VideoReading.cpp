// Videos in the batch run: the preparation writes the video's distinct frames
// into the job's batch folder; the writer embeds them as pictures (in short
// requests) and stores one "frame" row per frame with the time span it stands
// for. Preparation on the preparation queue, writing on the helper's thread.
#include "indexing/AudioReading.h"
#include "indexing/Indexer.h"
#include "indexing/VideoReading.h"

#include "extract/VideoExtractor.h"
#include "index/IndexStore.h"

void Indexer::prepareVideo(const Job& job, const IndexOptions& options, const QString& folder, Prepared& prepared) {
    const VideoExtractor::Result read = VideoExtractor::keyframes(
        job.files.front().path, options.frameInterval, VideoReading::framePixels, VideoReading::maximumFrames, folder);
    prepared.payload.value
        = Payload::Video{std::vector<MediaPiece>(read.frames.begin(), read.frames.end()), {}, read.duration};
}

Indexer::Result Indexer::video(const FileRecord& file, const std::vector<MediaPiece>& frames,
                               const std::vector<MediaPiece>&, double duration) {
    if (frames.empty()) {
        m_store->finish(file.id, QStringLiteral("skipped"), QStringLiteral("no frames or sound"), {});
        return {QStringLiteral("skipped"), QStringLiteral("no frames or sound")};
    }
    QStringList paths;
    for (const MediaPiece& frame : frames) paths << frame.path;
    const std::vector<Embedding> embeddings = embedImages(paths, m_options.frameBudget);
    m_store->db().transaction([&] {
        ensureUnread(file, std::nullopt);
        for (size_t i = 0; i < frames.size() && i < embeddings.size(); ++i) {
            const Embedding& embedding = embeddings[i];
            m_store->addSegment(file.id, SegmentKind::frame, Modality::image, frames[i].start, frames[i].end,
                                std::nullopt, std::nullopt,
                                embedding.vector && !embedding.vector->empty() ? embedding.vector : std::nullopt);
        }
        QMap<QString, QString> info;
        info.insert(QStringLiteral("duration"), AudioReading::durationText(duration));
        info.insert(QStringLiteral("frames"), QString::number(frames.size()));
        info.insert(QStringLiteral("sound_windows"), QStringLiteral("0"));
        m_store->finish(file.id, QStringLiteral("done"), std::nullopt, info);
    });
    return {QStringLiteral("done"), QStringLiteral("%1 frames, 0 sound windows, ").arg(frames.size())
                                        + AudioReading::wholeSeconds(duration) + QStringLiteral(" s")};
}
