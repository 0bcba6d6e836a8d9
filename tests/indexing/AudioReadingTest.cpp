// The audio writer: one "audio" row spanning the file, the duration and tags
// in the info, and the metadata-only note; and the windows of sound cut for
// the worker to hear.
#include "indexing/AudioReading.h"
#include "indexing/Indexer.h"

#include "index/IndexStore.h"
#include "index/Statement.h"
#include "worker/SpeechModelFiles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <limits>

TEST(AudioReading, DurationTexts) {
    struct Case {
        double seconds;
        const char* oneDecimal;
        const char* whole;
    };
    const Case cases[] = {{95.4, "95.4", "95"}, {0, "0.0", "0"}, {59.99, "60.0", "59"},
                          {std::numeric_limits<double>::quiet_NaN(), "0.0", "0"}};
    for (const Case& c : cases) {
        EXPECT_EQ(AudioReading::durationText(c.seconds), QString::fromLatin1(c.oneDecimal));
        EXPECT_EQ(AudioReading::wholeSeconds(c.seconds), QString::fromLatin1(c.whole));
    }
}

TEST(AudioReading, WritesTheMetadataRowAndInfo) {
    TempFolder folder;
    auto store = std::make_shared<IndexStore>(folder.path(), IndexStore::mainFile);
    Indexer indexer(store, IndexOptions(), []() -> std::unique_ptr<Embedder> {
        throw WorkerError(WorkerError::Case::notFound, QStringLiteral("audio never needs the worker"));
    });
    const std::int64_t id = store->insert(Candidate{QStringLiteral("/music/song.mp3"), FileKind::audio, 10, 1, 1, 1});
    const FileRecord file{id, QStringLiteral("/music/song.mp3"), FileKind::audio};
    AudioMetadata metadata;
    metadata.title = QStringLiteral("");
    metadata.artist = QStringLiteral("The Gulls");
    metadata.duration = 95.4;
    metadata.searchableText = QStringLiteral("The Gulls song music audio");
    EXPECT_EQ(indexer.audio(file, {}, 95.4, metadata),
              (Indexer::Result{QStringLiteral("done"), QStringLiteral("0 windows (metadata only), 95 s")}));
    const QMap<QString, QString> info = store->info(id);
    EXPECT_EQ(info.value(QStringLiteral("duration")), QStringLiteral("95.4"));
    EXPECT_EQ(info.value(QStringLiteral("artist")), QStringLiteral("The Gulls"));
    EXPECT_FALSE(info.contains(QStringLiteral("title")));
    double end = 0;
    store->db().query(QStringLiteral("SELECT loc_end FROM segments WHERE file = ? AND kind = 'audio'"), {id},
                      [&](Statement& s) { end = s.real(0); });
    EXPECT_DOUBLE_EQ(end, 95.4);

    EXPECT_EQ(indexer.audio(file, {}, 0, std::nullopt),
              (Indexer::Result{QStringLiteral("skipped"), QStringLiteral("silent or too short")}));
}

// The windows cut for the worker: 30 s, one every 25 s, the last the first
// to reach the end of the sound, each a WAV file holding exactly its samples
// (read back as the worker reads them), over the first 30 minutes at most.
TEST(AudioReading, CutsTheSoundIntoOverlappingWindows) {
    if (!SpeechModelFiles::locate()) GTEST_SKIP() << "no speech model: run scripts/fetch-models.sh (windows are cut only for one)";
    struct Case {
        double seconds;
        std::vector<std::pair<double, double>> windows; // start, end
    };
    const Case cases[] = {
        {4.0, {{0, 4}}},
        {30.0, {{0, 30}}},
        {31.0, {{0, 30}, {25, 31}}},
        {56.5, {{0, 30}, {25, 55}, {50, 56.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        TempFolder folder;
        std::vector<float> samples(size_t(c.seconds * 16000));
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = float(i % 200) / 400.0f - 0.25f;
        const QString sound = folder.file(QStringLiteral("sound.wav"));
        ASSERT_TRUE(AudioReading::writeWave(sound, samples, 16000));
        const QString cut = folder.file(QStringLiteral("cut"));
        ASSERT_TRUE(QDir().mkpath(cut));
        const std::vector<MediaPiece> windows = AudioReading::cutWindows(sound, cut);
        ASSERT_EQ(windows.size(), c.windows.size());
        for (size_t w = 0; w < windows.size(); ++w) {
            EXPECT_DOUBLE_EQ(windows[w].start, c.windows[w].first);
            EXPECT_NEAR(windows[w].end, c.windows[w].second, 1e-9);
            EXPECT_EQ(QFileInfo(windows[w].path).size(), 44 + 2 * qint64(std::llround((c.windows[w].second - c.windows[w].first) * 16000)));
        }
    }
    // A file with no sound in it has no windows, and no error.
    TempFolder folder;
    EXPECT_TRUE(AudioReading::cutWindows(folder.write(QStringLiteral("noise.mp3"), QByteArray(4000, 'z')), folder.path()).empty());
}
