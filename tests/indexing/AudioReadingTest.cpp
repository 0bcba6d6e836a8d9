// The audio writer: one "audio" row spanning the file, the duration and tags
// in the info, and the metadata-only note.
#include "indexing/AudioReading.h"
#include "indexing/Indexer.h"

#include "index/IndexStore.h"
#include "index/Statement.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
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
