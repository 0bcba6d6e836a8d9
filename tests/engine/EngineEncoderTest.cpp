// The query encoder: its first-in-first-out cache, the stale-request rule, the
// idle exit with the real helper in its worker mode, and picture data kept in
// the private scratch folder.
#include "EngineHarness.h"

#include "engine/LineBuffer.h"
#include "engine/QueryVectorCache.h"
#include "index/SafeSpecManager.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(QueryVectorCache, FirstInFirstOutWithInPlaceReplacement) {
    QueryVectorCache cache(256);
    // This fills the cache exactly to its limit, with "0" as the oldest entry.
    for (int i = 0; i < 256; ++i) cache.store(QString::number(i), CachedQueryVector{{float(i)}, QStringLiteral("m")});
    EXPECT_TRUE(cache.value(QStringLiteral("0")).has_value());  // a lookup does not move it
    cache.store(QStringLiteral("5"), CachedQueryVector{{99.f}, QStringLiteral("m")});  // in place
    // Had this empty result taken a place, it would have pushed out "0", and the store of "256"
    // would then have pushed out "1" as well. The later check that "1" is still there rules that
    // out.
    cache.store(QStringLiteral("x"), std::nullopt);  // nothing stored
    EXPECT_EQ(cache.size(), 256);
    cache.store(QStringLiteral("256"), CachedQueryVector{{1.f}, QStringLiteral("m")});
    EXPECT_EQ(cache.size(), 256);
    // The oldest entry goes although it was looked up a moment ago; a cache ordered by last use
    // would have dropped "1" instead.
    EXPECT_FALSE(cache.contains(QStringLiteral("0")));
    EXPECT_TRUE(cache.contains(QStringLiteral("1")));
    EXPECT_EQ(cache.value(QStringLiteral("5"))->values, std::vector<float>{99.f});
    // The same text with the other flag needs a key of its own, or one kind of vector would be
    // handed out for the other. The picture keys likewise differ when just the last number does.
    EXPECT_NE(QueryVectorCache::textKey(QStringLiteral("a"), false), QueryVectorCache::textKey(QStringLiteral("a"), true));
    EXPECT_NE(QueryVectorCache::pictureKey(QStringLiteral("/p.png"), 1, 2),
              QueryVectorCache::pictureKey(QStringLiteral("/p.png"), 1, 3));
}

TEST(LineBuffer, LinesAcrossChunksAndACapOnLinesWithoutAnEnd) {
    LineBuffer buffer(16);
    EXPECT_TRUE(buffer.append("{\"a\":").isEmpty());
    // Lines are split at the line feed alone, so a carriage return stays part of the line. The
    // rest, "thi", waits for the next chunk.
    EXPECT_EQ(buffer.append("1}\nsecond\r\nthi"), (QList<QByteArray>{"{\"a\":1}", "second\r"}));
    EXPECT_EQ(buffer.append("rd\n"), QList<QByteArray>{"third"});
    // A child that never ends its line: the buffer stays bounded and the
    // over-long line is dropped, the next one comes through.
    for (int i = 0; i < 100; ++i) buffer.append(QByteArray(10, 'x'));
    EXPECT_LE(buffer.pendingBytes(), 16);
    // The "xx" is the tail of the over-long line and goes with it; it must not come out as a line
    // of its own. The count below is of lines, not of chunks or bytes: about 1000 bytes make one
    // dropped line.
    EXPECT_EQ(buffer.append("xx\nok\n"), QList<QByteArray>{"ok"});
    EXPECT_EQ(buffer.droppedLines(), 1);
}

TEST(QueryEncoder, StartsOnDemandAnswersFromItsCacheAndStopsWhenIdle) {
    TempFolder folder;
    EngineHarness harness(folder.path());
    // A short idle time lets the test reach the idle stop without a long wait.
    harness.settings.encoderIdleSeconds = 1;
    Engine& engine = harness.make();
    // The outer optional says whether the callback has run, the inner one whether there is a
    // vector. Waiting looks at the outer one, so an empty answer also ends the wait.
    std::optional<std::optional<Engine::QueryVector>> first, second;
    engine.embedAhead(QStringLiteral("quarterly report"), false);
    engine.embedQuery(QStringLiteral("quarterly report"), false, false, {}, [&](auto v) { first = v; });
    ASSERT_TRUE(waitUntil([&] { return first.has_value(); }, 60));
    ASSERT_TRUE(first->has_value());
    EXPECT_EQ((*first)->values.size(), 768u);
    EXPECT_TRUE((*first)->source.contains(QStringLiteral("builtin")));
    // The call ahead and the query for the same text must share one start of the encoder; a second
    // start would log this line twice.
    EXPECT_EQ(harness.loggedCount(QStringLiteral("encoder (textOnly: true): ready in ")), 1);
    engine.embedQuery(QStringLiteral("quarterly report"), false, false, {}, [&](auto v) { second = v; });
    ASSERT_TRUE(waitUntil([&] { return second.has_value(); }));
    EXPECT_EQ(**second, **first);
    // A non-auxiliary request for text typed past is not embedded.
    std::optional<std::optional<Engine::QueryVector>> stale, auxiliary;
    engine.embedQuery(QStringLiteral("quarterly"), false, false, {}, [&](auto v) { stale = v; });
    engine.embedQuery(QStringLiteral("draft"), false, true, {}, [&](auto v) { auxiliary = v; });
    ASSERT_TRUE(waitUntil([&] { return stale.has_value() && auxiliary.has_value(); }, 30));
    // The outdated request is still called back, with an empty answer, so its caller isn't left
    // waiting. The auxiliary one gets its vector.
    EXPECT_FALSE(stale->has_value());
    EXPECT_TRUE(auxiliary->has_value());
    ASSERT_TRUE(waitUntil([&] { return harness.logged(QStringLiteral("encoder: idle for 1 s, stopping")); }, 10));
    engine.drainForTesting();
    EXPECT_EQ(engine.statusNow().encoder, EngineStatus::Encoder::stopped);
}

TEST(QueryEncoder, PictureDataIsWrittenPrivatelyAndRemovedAfterwards) {
    TempFolder folder;
    EngineHarness harness(folder.path());
    const QString scratch = folder.file(QStringLiteral("scratch"));
    // The scratch folder is set on an object shared by the whole process. It is put back at the
    // end, since later tests would otherwise be pointed at a folder that belongs to this test.
    SafeSpecManager::shared().setCustomScratchDirectory(scratch);
    Engine& engine = harness.make();
    // The helper cannot start here, so nothing is embedded; the file's life
    // is what is checked.
    std::optional<std::optional<Engine::QueryVector>> answer;
    struct stat status {};
    bool sawPrivateFile = false;
    engine.embedImageData(QByteArray("not really a picture"), {}, [&](auto v) { answer = v; });
    // The folder is listed straight after the call, before any waiting, because the file is gone
    // again once the answer has come. The test relies on the file being written before
    // embedImageData returns.
    const QStringList written = QDir(scratch).entryList({QStringLiteral("*.png")});
    if (!written.isEmpty() && ::stat(QFile::encodeName(scratch + QLatin1Char('/') + written.first()).constData(), &status) == 0)
        sawPrivateFile = (status.st_mode & 0777) == 0600;
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }, 60));
    EXPECT_TRUE(sawPrivateFile);
    EXPECT_TRUE(QDir(scratch).entryList({QStringLiteral("*.png")}).isEmpty());
    ::stat(QFile::encodeName(scratch).constData(), &status);
    // The folder itself must be closed to others too; 0700 lets its owner alone list or enter it.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    SafeSpecManager::shared().setCustomScratchDirectory(std::nullopt);
}
