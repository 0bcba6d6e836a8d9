// Model checksums remembered between processes: used only for the very same
// files, computed anew after any change in the folder, and never in the way
// when the cache is damaged or can't be written.
#include "worker/ModelChecksums.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QByteArray digestOf(char c) { return QByteArray(64, c); }

} // namespace

TEST(ModelChecksums, RememberedForTheSameFilesOnly)
{
    TempFolder model, cache;
    model.write(QStringLiteral("model.json"), "{}");
    model.write(QStringLiteral("weights.bin"), QByteArray(4096, 'x'));
    const QString file = cache.file(QStringLiteral("sub/model-checksums.json"));
    int computed = 0;
    const auto compute = [&](char c) {
        return [&computed, c] {
            ++computed;
            return digestOf(c);
        };
    };
    EXPECT_EQ(ModelChecksums::of("text", model.path(), compute('a'), file), digestOf('a'));
    EXPECT_EQ(ModelChecksums::of("text", model.path(), compute('b'), file), digestOf('a'));
    EXPECT_EQ(computed, 1);
    // Another kind of checksum of the same folder is its own entry.
    EXPECT_EQ(ModelChecksums::of("detector", model.path(), compute('c'), file), digestOf('c'));
    EXPECT_EQ(computed, 2);

    // The same size and modification time, other bytes: the file's status
    // changed, so the checksum is computed again.
    const QString weights = model.file(QStringLiteral("weights.bin"));
    const QDateTime modified = QFileInfo(weights).lastModified();
    {
        QFile rewrite(weights);
        ASSERT_TRUE(rewrite.open(QIODevice::WriteOnly));
        rewrite.write(QByteArray(4096, 'y'));
        rewrite.close();
        ASSERT_TRUE(rewrite.open(QIODevice::ReadWrite));
        ASSERT_TRUE(rewrite.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(ModelChecksums::of("text", model.path(), compute('d'), file), digestOf('d'));
    EXPECT_EQ(computed, 3);
    // A file added to the folder changes it too.
    model.write(QStringLiteral("extra.json"), "[]");
    EXPECT_EQ(ModelChecksums::of("text", model.path(), compute('e'), file), digestOf('e'));
    EXPECT_EQ(ModelChecksums::of("text", model.path(), compute('f'), file), digestOf('e'));
    EXPECT_EQ(computed, 4);
}

TEST(ModelChecksums, ADamagedOrUnwritableCacheOnlyCostsTheComputation)
{
    TempFolder model, cache;
    model.write(QStringLiteral("model.json"), "{}");
    int computed = 0;
    const auto compute = [&] {
        ++computed;
        return digestOf('a');
    };
    const auto identity = ModelChecksums::identify("text", model.path());
    ASSERT_TRUE(identity.has_value());
    // A cache that is not JSON, and one whose entry is not a digest.
    const QString damaged = cache.write(QStringLiteral("damaged.json"), "{not json");
    EXPECT_EQ(ModelChecksums::of("text", model.path(), compute, damaged), digestOf('a'));
    const QString forged = cache.file(QStringLiteral("forged.json"));
    ModelChecksums::remember(*identity, "not a digest", forged);
    EXPECT_EQ(ModelChecksums::find(*identity, forged), std::nullopt);
    // A cache in a place that can't be made: a file stands where its folder would.
    const QString blocked = cache.write(QStringLiteral("blocker"), "") + QStringLiteral("/model-checksums.json");
    EXPECT_EQ(ModelChecksums::of("text", model.path(), compute, blocked), digestOf('a'));
    EXPECT_EQ(ModelChecksums::of("text", model.path(), compute, blocked), digestOf('a'));
    EXPECT_EQ(computed, 3);
    // No folder: nothing to identify, computed every time.
    EXPECT_EQ(ModelChecksums::identify("text", model.file(QStringLiteral("missing"))), std::nullopt);
}

TEST(ModelChecksums, RememberingAChecksumAgainKeepsTheOthers)
{
    TempFolder cache;
    const QString file = cache.file(QStringLiteral("model-checksums.json"));
    ModelChecksums::remember("detector here", digestOf('a'), file);
    // Many processes that missed the text model's checksum at once each
    // remember it: it takes one place, and the detector's stays.
    for (int i = 0; i < 40; ++i)
        ModelChecksums::remember("text here", digestOf('b'), file);
    EXPECT_EQ(ModelChecksums::find("detector here", file), digestOf('a'));
    EXPECT_EQ(ModelChecksums::find("text here", file), digestOf('b'));
    // A new checksum for the same files replaces the old one.
    ModelChecksums::remember("text here", digestOf('c'), file);
    EXPECT_EQ(ModelChecksums::find("text here", file), digestOf('c'));
}
