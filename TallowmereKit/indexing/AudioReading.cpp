// Audio files in the batch run: the preparation reads the file's tags and
// duration and, when a speech model is installed, cuts its sound into the
// index's windows (SpokenWindows) as WAV files in the batch folder; the
// writer has the worker hear each window, stores one "audio" row for each
// window in which words were heard (the words as its excerpt and text, their
// text vector as its vector, placed at the window's start and end) and one
// "audio" row spanning the file with its searchable words, and the duration
// and tags in the file's info. Preparation on the preparation queue, writing
// on the helper's thread.
#include "indexing/AudioReading.h"
#include "indexing/Indexer.h"

#include "Platform/Error.h"
#include "extract/libraries/AudioSampleReader.h"
#include "index/IndexStore.h"
#include "worker/SpeechModelFiles.h"
#include "worker/SpokenWindows.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

QString AudioReading::durationText(double seconds) {
    return QString::asprintf("%.1f", std::isfinite(seconds) ? seconds : 0.0);
}

QString AudioReading::wholeSeconds(double seconds) {
    if (!std::isfinite(seconds)) return QStringLiteral("0");
    return QString::number(static_cast<long long>(std::trunc(seconds)));
}

bool AudioReading::writeWave(const QString& path, const std::vector<float>& samples, int rate) {
    QByteArray bytes(44 + qsizetype(samples.size()) * 2, '\0');
    char* at = bytes.data();
    const auto put32 = [&](int offset, quint32 value) { qToLittleEndian(value, at + offset); };
    const auto put16 = [&](int offset, quint16 value) { qToLittleEndian(value, at + offset); };
    std::memcpy(at, "RIFF", 4);
    put32(4, quint32(bytes.size() - 8));
    std::memcpy(at + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1); // PCM
    put16(22, 1); // one channel
    put32(24, quint32(rate));
    put32(28, quint32(rate) * 2);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(at + 36, "data", 4);
    put32(40, quint32(samples.size() * 2));
    for (size_t i = 0; i < samples.size(); ++i)
        put16(44 + int(i) * 2, quint16(qint16(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f))));
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

std::vector<MediaPiece> AudioReading::cutWindows(const QString& path, const QString& folder) {
    std::vector<MediaPiece> windows;
    // Without a speech model the sound is not decoded at all.
    if (folder.isEmpty() || !SpeechModelFiles::locate()) return windows;
    try {
        SpokenWindows::read(path, [&](double start, std::vector<float>&& samples) {
            const QString window = folder + QStringLiteral("/sound-%1.wav").arg(windows.size(), 4, 10, QLatin1Char('0'));
            if (!writeWave(window, samples, AudioSampleReader::sampleRate)) return false;
            windows.push_back({window, start, start + double(samples.size()) / AudioSampleReader::sampleRate});
            return true;
        });
    } catch (const TallowmereError&) {
        // No sound that decodes, or a read that failed part way: the windows
        // cut before it stand.
    }
    return windows;
}

void Indexer::prepareAudio(const Job& job, const QString& folder, Prepared& prepared) {
    const QString& path = job.files.front().path;
    AudioMetadata metadata = AudioMetadataReader::read(path);
    const double duration = metadata.duration.value_or(0);
    prepared.payload.value = Payload::Audio{AudioReading::cutWindows(path, folder), duration, std::move(metadata)};
}

std::vector<Embedding> Indexer::hear(const std::vector<MediaPiece>& windows) {
    std::vector<Embedding> heard;
    if (windows.empty()) return heard;
    QStringList paths;
    for (const MediaPiece& window : windows) paths << window.path;
    Embedder& worker = fullWorker();
    for (qsizetype at = 0; at < paths.size(); at += AudioReading::windowsPerRequest)
        for (Embedding& embedding : worker.embedAudio(paths.mid(at, AudioReading::windowsPerRequest))) heard.push_back(std::move(embedding));
    // Only a window in which words were heard keeps its place.
    for (Embedding& embedding : heard)
        if (!embedding.vector || embedding.vector->empty() || !embedding.text || embedding.text->isEmpty()) embedding = {};
    return heard;
}

int Indexer::addHeardWindows(const FileRecord& file, const std::vector<MediaPiece>& windows, const std::vector<Embedding>& heard) {
    int added = 0;
    // The vectors are the words' text vectors: they meet a query as text does.
    for (size_t i = 0; i < heard.size() && i < windows.size(); ++i) {
        if (!heard[i].vector) continue;
        m_store->addSegment(file.id, SegmentKind::audio, Modality::text, windows[i].start, windows[i].end, *heard[i].text, *heard[i].text,
                            heard[i].vector);
        ++added;
    }
    return added;
}

Indexer::Result Indexer::audio(const FileRecord& file, const std::vector<MediaPiece>& pieces, double duration,
                               const std::optional<AudioMetadata>& metadata) {
    // The words heard in each window; a window without any (silence, music,
    // a worker without a speech model) is left out.
    const std::vector<Embedding> heard = hear(pieces);
    int windows = int(std::count_if(heard.begin(), heard.end(), [](const Embedding& e) { return e.vector.has_value(); }));
    if (windows == 0 && (!metadata || metadata->searchableText.isEmpty())) {
        m_store->finish(file.id, QStringLiteral("skipped"), QStringLiteral("silent or shorter than 2 s"), {});
        return {QStringLiteral("skipped"), QStringLiteral("silent or too short")};
    }
    m_store->db().transaction([&] {
        ensureUnread(file, std::nullopt);
        if (metadata && !metadata->searchableText.isEmpty())
            m_store->addSegment(file.id, SegmentKind::audio, Modality::none, 0.0, duration, std::nullopt, metadata->searchableText,
                                std::nullopt);
        windows = addHeardWindows(file, pieces, heard);
        QMap<QString, QString> info;
        info.insert(QStringLiteral("duration"), AudioReading::durationText(duration));
        const auto put = [&](const char* key, const std::optional<QString>& value) {
            if (value && !value->isEmpty()) info.insert(QString::fromLatin1(key), *value);
        };
        if (metadata) put("title", metadata->title);
        if (metadata) put("artist", metadata->artist);
        if (metadata) put("album", metadata->album);
        if (windows > 0) info.insert(QStringLiteral("sound_windows"), QString::number(windows));
        m_store->finish(file.id, QStringLiteral("done"), std::nullopt, info);
    });
    if (windows == 0)
        return {QStringLiteral("done"),
                QStringLiteral("0 windows (metadata only), ") + AudioReading::wholeSeconds(duration) + QStringLiteral(" s")};
    return {QStringLiteral("done"), QStringLiteral("%1 windows, ").arg(windows) + AudioReading::wholeSeconds(duration) + QStringLiteral(" s")};
}
