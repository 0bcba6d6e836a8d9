// A root that goes away during a pass (moved, unplugged) leaves its files as
// they were, pending or partly read, so that they are read once it is back;
// so does a single file renamed or deleted between the sync and its read: the
// next sync reads it under its new name or removes its row.
#include "indexing/Indexer.h"

#include "index/IndexStore.h"
#include "index/Statement.h"
#include "indexing/UnitVectorEmbedder.h"
#include "Platform/SystemError.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

namespace {

std::map<QString, QString> states(IndexStore& store) {
    std::map<QString, QString> out;
    store.db().query(QStringLiteral("SELECT path, state FROM files"), {},
                     [&](Statement& s) { out[QDir(*s.text(0)).dirName()] = *s.text(1); });
    return out;
}

QString longText() {
    QString text;
    for (int i = 0; i < 400; ++i) text += QStringLiteral("Line %1 of the ship's log: wind, tide and the lighthouse. ").arg(i);
    return text;
}

} // namespace

TEST(VanishedRoot, ItsFilesWaitForItsReturnInsteadOfFailing) {
    TempFolder tree, index;
    const QString root = tree.file(QStringLiteral("disk"));
    tree.write(QStringLiteral("disk/a.txt"), "Notes on the lighthouse keeper.");
    tree.write(QStringLiteral("disk/inner/b.txt"), "Minutes of the choir meeting.");
    tree.write(QStringLiteral("disk/long.txt"), longText().toUtf8());
    tree.write(QStringLiteral("disk/gone.txt"), "A file deleted before its turn.");
    IndexOptions options;
    options.docStep = 4;
    auto store = std::make_shared<IndexStore>(index.path(), IndexStore::mainFile);
    Indexer indexer(store, options, [] { return std::make_unique<UnitVectorEmbedder>(); });
    indexer.pause = 0;
    indexer.sync({root});

    // The long file is read in part.
    const auto first = store->pending();
    std::optional<QSet<std::int64_t>> onlyLong = QSet<std::int64_t>();
    for (const FileRecord& file : first)
        if (file.path.endsWith(QLatin1String("/long.txt"))) onlyLong->insert(file.id);
    indexer.run(std::nullopt, onlyLong, {}, {});
    ASSERT_EQ(states(*store)[QStringLiteral("long.txt")], QStringLiteral("partial"));
    QFile::remove(root + QStringLiteral("/gone.txt"));

    ASSERT_TRUE(QDir().rename(root, tree.file(QStringLiteral("away"))));  // unplugged
    std::vector<Indexer::Event> events;
    indexer.run(std::nullopt, std::nullopt, {}, [&](const Indexer::Event& e) { events.push_back(e); });
    std::vector<Indexer::Step> steps;
    indexer.finishLongFiles({}, [&](const Indexer::Step& s) { steps.push_back(s); });
    EXPECT_EQ(states(*store), (std::map<QString, QString>{{QStringLiteral("a.txt"), QStringLiteral("pending")},
                                                          {QStringLiteral("b.txt"), QStringLiteral("pending")},
                                                          {QStringLiteral("gone.txt"), QStringLiteral("pending")},
                                                          {QStringLiteral("long.txt"), QStringLiteral("partial")}}));
    ASSERT_EQ(events.size(), 3u);
    for (const auto& e : events) EXPECT_EQ(e.note, QStringLiteral("left as it was: its folder is missing"));
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front().state, QStringLiteral("partial"));

    ASSERT_TRUE(QDir().rename(tree.file(QStringLiteral("away")), root));  // back again
    indexer.sync({root});
    indexer.run(std::nullopt, std::nullopt, {}, {});
    indexer.finishLongFiles({}, {});
    EXPECT_EQ(states(*store), (std::map<QString, QString>{{QStringLiteral("a.txt"), QStringLiteral("done")},
                                                          {QStringLiteral("b.txt"), QStringLiteral("done")},
                                                          {QStringLiteral("long.txt"), QStringLiteral("done")}}));
}

// Between the sync and the read (the crawl saw the old names, the read
// opens them), one file is deleted and two are renamed. None is failed; the next sync reads the
// renamed ones under their new names and removes the deleted one's row.
TEST(VanishedRoot, FilesRenamedOrDeletedBeforeTheirReadAreNotFailed) {
    TempFolder tree, index;
    const QString docs = tree.file(QStringLiteral("docs"));
    const QString gone = tree.write(QStringLiteral("docs/gone.txt"), "A file deleted before its turn.");
    tree.write(QStringLiteral("docs/f0190.txt"), "Harbour committee minutes about the lighthouse.");
    tree.write(QStringLiteral("docs/draft.txt"), "A draft of the quarterly tax report.");
    tree.write(QStringLiteral("docs/kept.txt"), "A note that stays where it is.");
    auto store = std::make_shared<IndexStore>(index.path(), IndexStore::mainFile);
    Indexer indexer(store, IndexOptions(), [] { return std::make_unique<UnitVectorEmbedder>(); });
    indexer.pause = 0;
    indexer.sync({docs});
    QFile::remove(gone);
    ASSERT_TRUE(QFile::rename(docs + "/f0190.txt", docs + "/minutes.txt"));
    ASSERT_TRUE(QFile::rename(docs + "/draft.txt", docs + "/report.txt"));
    std::vector<Indexer::Event> events;
    indexer.run(std::nullopt, std::nullopt, {}, [&](const Indexer::Event& e) { events.push_back(e); });
    EXPECT_EQ(states(*store), (std::map<QString, QString>{{QStringLiteral("f0190.txt"), QStringLiteral("pending")},
                                                          {QStringLiteral("gone.txt"), QStringLiteral("pending")},
                                                          {QStringLiteral("kept.txt"), QStringLiteral("done")},
                                                          {QStringLiteral("draft.txt"), QStringLiteral("pending")}}));

    const SyncSummary next = indexer.sync({docs});
    EXPECT_EQ(next.moved, 2);
    EXPECT_EQ(next.removed, 1);
    indexer.run(std::nullopt, std::nullopt, {}, {});
    EXPECT_EQ(states(*store), (std::map<QString, QString>{{QStringLiteral("kept.txt"), QStringLiteral("done")},
                                                          {QStringLiteral("minutes.txt"), QStringLiteral("done")},
                                                          {QStringLiteral("report.txt"), QStringLiteral("done")}}));
}

// A row an earlier version failed because its name was gone mid-read is read
// again once a sync finds the file under its new name; other failures stay.
TEST(VanishedRoot, ARowThatFailedOnItsOldNameIsReadAgainWhenFoundMoved) {
    TempFolder tree, index;
    const QString docs = tree.file(QStringLiteral("docs"));
    tree.write(QStringLiteral("docs/f0190.txt"), "Harbour committee minutes about the lighthouse.");
    tree.write(QStringLiteral("docs/broken.txt"), "A file whose read failed for its own reasons.");
    auto store = std::make_shared<IndexStore>(index.path(), IndexStore::mainFile);
    Indexer indexer(store, IndexOptions(), [] { return std::make_unique<UnitVectorEmbedder>(); });
    indexer.pause = 0;
    indexer.sync({docs});
    store->db().run(QStringLiteral("UPDATE files SET state = 'failed', browsable = 0, detail = ? WHERE path LIKE '%/f0190.txt'"),
                    {QStringLiteral("unreadable: can't open f0190.txt: ") + SystemError::describe(ENOENT)});
    store->db().run(QStringLiteral("UPDATE files SET state = 'failed', browsable = 0, detail = 'unreadable: damaged document' "
                                   "WHERE path LIKE '%/broken.txt'"));
    ASSERT_TRUE(QFile::rename(docs + "/f0190.txt", docs + "/minutes.txt"));
    ASSERT_TRUE(QFile::rename(docs + "/broken.txt", docs + "/still broken.txt"));

    const SyncSummary moved = indexer.sync({docs});
    EXPECT_EQ(moved.moved, 2);
    EXPECT_EQ(moved.queued.size(), 1u);
    EXPECT_EQ(states(*store)[QStringLiteral("minutes.txt")], QStringLiteral("pending"));
    indexer.run(std::nullopt, std::nullopt, {}, {});
    EXPECT_EQ(states(*store), (std::map<QString, QString>{{QStringLiteral("minutes.txt"), QStringLiteral("done")},
                                                          {QStringLiteral("still broken.txt"), QStringLiteral("failed")}}));
}

// A root that is a mount point: unmounted, it is an empty folder of the volume
// below; its files are unavailable, not deleted. A file deleted while it is
// mounted still goes, with the sub-folder that held it.
TEST(VanishedRoot, AnUnmountedRootIsUnavailableNotEmpty) {
    TempFolder tree, index;
    const QString root = tree.file(QStringLiteral("usb"));
    QDir().mkpath(root);
    if (::geteuid() != 0 || ::mount("tmpfs", QFile::encodeName(root).constData(), "tmpfs", 0, "size=2m") != 0)
        GTEST_SKIP() << "mounting a volume needs root";
    struct Unmount {
        QString path;
        bool mounted = true;
        void now() {
            if (mounted) ::umount2(QFile::encodeName(path).constData(), MNT_DETACH);
            mounted = false;
        }
        ~Unmount() { now(); }
    } unmount{root};
    const auto put = [&](const QString& name, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(root + QLatin1Char('/') + name).absolutePath());
        QFile file(root + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    put(QStringLiteral("a.txt"), "Notes on the lighthouse keeper.");
    put(QStringLiteral("inner/b.txt"), "Minutes of the choir meeting.");
    put(QStringLiteral("old/c.txt"), "An old letter.");
    auto store = std::make_shared<IndexStore>(index.path(), IndexStore::mainFile);
    Indexer indexer(store, IndexOptions{}, [] { return std::make_unique<UnitVectorEmbedder>(); });
    indexer.pause = 0;
    EXPECT_EQ(indexer.sync({root}).added, 3);

    // Deleted while mounted: those go.
    QFile::remove(root + QStringLiteral("/old/c.txt"));
    QDir(root + QStringLiteral("/old")).removeRecursively();
    auto summary = indexer.sync({root});
    EXPECT_EQ(summary.removed, 1);
    EXPECT_EQ(summary.unavailable, 0);

    unmount.now();
    summary = indexer.sync({root});
    EXPECT_EQ(summary.removed, 0);
    EXPECT_EQ(summary.unavailable, 2);
    EXPECT_EQ(states(*store).size(), 2u);
}
