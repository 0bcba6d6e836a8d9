// Videos in the batch run: the preparation writes the video's distinct frames
// into the job's batch folder, and the windows of its sound when a speech
// model is installed (AudioReading); the writer embeds the frames as pictures
// (in short requests) and stores one "frame" row per frame with the time span
// it stands for, and one "audio" row per window in which the worker heard
// words. Preparation on the preparation queue, writing on the helper's thread.
#include "indexing/AudioReading.h"
#include "indexing/Indexer.h"
#include "indexing/VideoReading.h"

#include "extract/VideoExtractor.h"
#include "index/IndexStore.h"

#include <algorithm>

void Indexer::prepareVideo(const Job& job, const IndexOptions& options, const QString& folder, Prepared& prepared) {
    const VideoExtractor::Result read = VideoExtractor::keyframes(
        job.files.front().path, options.frameInterval, VideoReading::framePixels, VideoReading::maximumFrames, folder);
    prepared.payload.value = Payload::Video{std::vector<MediaPiece>(read.frames.begin(), read.frames.end()),
                                            AudioReading::cutWindows(job.files.front().path, folder), read.duration};
}

Indexer::Result Indexer::video(const FileRecord& file, const std::vector<MediaPiece>& frames,
                               const std::vector<MediaPiece>& sound, double duration) {
    const std::vector<Embedding> heard = hear(sound);
    if (frames.empty() && std::none_of(heard.begin(), heard.end(), [](const Embedding& e) { return e.vector.has_value(); })) {
        m_store->finish(file.id, QStringLiteral("skipped"), QStringLiteral("no frames or sound"), {});
        return {QStringLiteral("skipped"), QStringLiteral("no frames or sound")};
    }
    QStringList paths;
    for (const MediaPiece& frame : frames) paths << frame.path;
    const std::vector<Embedding> embeddings = embedImages(paths, m_options.frameBudget);
    int windows = 0;
    m_store->db().transaction([&] {
        ensureUnread(file, std::nullopt);
        windows = addHeardWindows(file, sound, heard);
        for (size_t i = 0; i < frames.size() && i < embeddings.size(); ++i) {
            const Embedding& embedding = embeddings[i];
            m_store->addSegment(file.id, SegmentKind::frame, Modality::image, frames[i].start, frames[i].end,
                                std::nullopt, std::nullopt,
                                embedding.vector && !embedding.vector->empty() ? embedding.vector : std::nullopt);
        }
        QMap<QString, QString> info;
        info.insert(QStringLiteral("duration"), AudioReading::durationText(duration));
        info.insert(QStringLiteral("frames"), QString::number(frames.size()));
        info.insert(QStringLiteral("sound_windows"), QString::number(windows));
        m_store->finish(file.id, QStringLiteral("done"), std::nullopt, info);
    });
    return {QStringLiteral("done"), QStringLiteral("%1 frames, %2 sound windows, ").arg(frames.size()).arg(windows)
                                        + AudioReading::wholeSeconds(duration) + QStringLiteral(" s")};
}
