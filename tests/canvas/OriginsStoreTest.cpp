// The origins store as far as it is built: preview files chosen by kind,
// date and the missing mark; prune dropping files that are gone (checked
// off the GUI thread) and clusters left empty; scan and refresh requests
// recorded with why they went no further.
#include "origins/OriginsStore.h"

#include "components/PlatformFlags.h"

#include "support/TestSupport.h"
#include <QFile>
#include "HomeTestSupport.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

SourceFileItem file(const QString& path, double modified, bool missing = false, qint64 size = 10)
{
    SourceFileItem item;
    item.path = path;
    item.name = path.section(u'/', -1);
    item.url = QStringLiteral("file://") + path;
    item.modified = modified;
    item.isMissing = missing;
    item.size = size;
    return item;
}

DiscoveredSourceCluster cluster(const QString& id, QList<SourceFileItem> items)
{
    DiscoveredSource source;
    source.id = id;
    source.title = id;
    return {source, std::move(items)};
}

} // namespace

TEST(OriginsStore, PreviewURLsTakeTheNewestPicturesMoviesAndPDFs)
{
    const QList<SourceFileItem> items{
        file(QStringLiteral("/d/old.jpg"), 100),      file(QStringLiteral("/d/notes.txt"), 900),
        file(QStringLiteral("/d/song.mp3"), 800),     file(QStringLiteral("/d/gone.png"), 700, true),
        file(QStringLiteral("/d/clip.mov"), 600),     file(QStringLiteral("/d/paper.pdf"), 500),
        file(QStringLiteral("/d/shot.PNG"), 400),     file(QStringLiteral("/d/archive.zip"), 1000),
    };
    EXPECT_EQ(OriginsStore::previewURLs(items, 3),
              (QStringList{QStringLiteral("file:///d/clip.mov"), QStringLiteral("file:///d/paper.pdf"),
                           QStringLiteral("file:///d/shot.PNG")}));
    EXPECT_EQ(OriginsStore::previewURLs(items, 10).size(), 4);
    EXPECT_TRUE(OriginsStore::previewURLs(items, 0).isEmpty());
    EXPECT_TRUE(OriginsStore::previewURLs({}, 3).isEmpty());
}

TEST(OriginsStore, PruneDropsVanishedFilesAndEmptiedClusters)
{
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("kept.jpg"));
    QFile(kept).open(QIODevice::WriteOnly);
    OriginsStore store;
    store.setClusters({cluster(QStringLiteral("a"), {file(kept, 1), file(dir.filePath(QStringLiteral("gone.jpg")), 2)}),
                       cluster(QStringLiteral("b"), {file(dir.filePath(QStringLiteral("also-gone.pdf")), 3)})});
    int pruned = 0;
    QObject::connect(&store, &OriginsStore::pruned, [&] { ++pruned; });
    store.pruneMissingFiles();
    // The check runs on a worker: nothing changes before its answer lands.
    EXPECT_EQ(store.clusters().size(), 2);
    ASSERT_TRUE(HomeTest::spinUntil([&] { return pruned == 1; }));
    ASSERT_EQ(store.clusters().size(), 1);
    EXPECT_EQ(store.clusters()[0].id(), QStringLiteral("a"));
    ASSERT_EQ(store.clusters()[0].items.size(), 1);
    EXPECT_EQ(store.clusters()[0].items[0].path, kept);

    // An answer about clusters that were replaced meanwhile is dropped.
    store.pruneMissingFiles();
    const auto fresh = QList<DiscoveredSourceCluster>{cluster(QStringLiteral("c"), {file(QStringLiteral("/nowhere/x.jpg"), 1)})};
    store.setClusters(fresh);
    ASSERT_TRUE(HomeTest::spinUntil([&] { return pruned == 2; }));
    EXPECT_EQ(store.clusters(), fresh);
}

TEST(OriginsStore, ScanAndRefreshAreRecordedWithTheirOutcome)
{
    OriginsStore store;
    const QStringList roots{QStringLiteral("/home/u/Downloads")};
    store.startScan(roots, false, true);
    store.startScan(roots, true, true);
    store.setScanning(true);
    store.startScan(roots, false, true);
    store.refreshIfNeeded(roots, false);
    store.setScanning(false);
    PlatformFlags::shared().setLowPowerMode(true);
    store.startScan(roots, false, false);
    store.startScan(roots, false, true);  // the user's own request goes on in low power
    store.refreshIfNeeded(roots, false);
    PlatformFlags::shared().setLowPowerMode(false);

    struct Expected {
        bool userInitiated, isRefresh;
        const char* outcome;
    };
    const std::vector<Expected> expected{{true, false, "no scanner"}, {true, false, "privacy shield"},
                                         {true, false, "scanning"},   {false, true, "scanning"},
                                         {false, false, "low power"}, {true, false, "no scanner"},
                                         {false, true, "low power"}};
    ASSERT_EQ(store.requests().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(store.requests()[i].roots, roots);
        EXPECT_EQ(store.requests()[i].userInitiated, expected[i].userInitiated);
        EXPECT_EQ(store.requests()[i].isRefresh, expected[i].isRefresh);
        EXPECT_EQ(store.requests()[i].outcome, QString::fromUtf8(expected[i].outcome));
    }
    // Nothing was found: the store holds only what it was given.
    EXPECT_TRUE(store.clusters().isEmpty());
    EXPECT_FALSE(store.isScanning());
}
