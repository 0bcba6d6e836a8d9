// Audio files in the batch run: the preparation reads the file's tags and
// duration; the writer stores one "audio" row spanning the file with its
// searchable words, and the duration and tags in the file's info.
// Preparation on the preparation queue, writing on the helper's thread.
#include "indexing/AudioReading.h"
#include "indexing/Indexer.h"

#include "index/IndexStore.h"

#include <cmath>

QString AudioReading::durationText(double seconds) {
    return QString::asprintf("%.1f", std::isfinite(seconds) ? seconds : 0.0);
}

QString AudioReading::wholeSeconds(double seconds) {
    if (!std::isfinite(seconds)) return QStringLiteral("0");
    return QString::number(static_cast<long long>(std::trunc(seconds)));
}

void Indexer::prepareAudio(const Job& job, Prepared& prepared) {
    AudioMetadata metadata = AudioMetadataReader::read(job.files.front().path);
    const double duration = metadata.duration.value_or(0);
    prepared.payload.value = Payload::Audio{{}, duration, std::move(metadata)};
}

Indexer::Result Indexer::audio(const FileRecord& file, const std::vector<MediaPiece>&, double duration,
                               const std::optional<AudioMetadata>& metadata) {
    if (!metadata || metadata->searchableText.isEmpty()) {
        m_store->finish(file.id, QStringLiteral("skipped"), QStringLiteral("silent or shorter than 2 s"), {});
        return {QStringLiteral("skipped"), QStringLiteral("silent or too short")};
    }
    m_store->db().transaction([&] {
        ensureUnread(file, std::nullopt);
        m_store->addSegment(file.id, SegmentKind::audio, Modality::none, 0.0, duration, std::nullopt,
                            metadata->searchableText, std::nullopt);
        QMap<QString, QString> info;
        info.insert(QStringLiteral("duration"), AudioReading::durationText(duration));
        const auto put = [&](const char* key, const std::optional<QString>& value) {
            if (value && !value->isEmpty()) info.insert(QString::fromLatin1(key), *value);
        };
        put("title", metadata->title);
        put("artist", metadata->artist);
        put("album", metadata->album);
        m_store->finish(file.id, QStringLiteral("done"), std::nullopt, info);
    });
    return {QStringLiteral("done"),
            QStringLiteral("0 windows (metadata only), ") + AudioReading::wholeSeconds(duration) + QStringLiteral(" s")};
}
