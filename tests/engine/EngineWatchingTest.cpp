// Folder watching: recursive kernel watches, the debounce that turns a burst
// of changes into one sync, lost events that ask for a rescan, and the
// filters of code folders.
#include "EngineHarness.h"

#include "Platform/FolderEvents.h"
#include "engine/FolderWatcher.h"
#include "index/IndexStore.h"
#include "index/SafeSpecManager.h"
#include "index/Statement.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <mutex>

namespace {

struct WatchTest : ::testing::Test {
    TempFolder folder;
    FakeHelper fake{folder.file(QStringLiteral("fake"))};
    EngineHarness harness{folder.path()};
    QString tree = folder.file(QStringLiteral("tree"));

    WatchTest() {
        QDir().mkpath(tree + QStringLiteral("/deep/er"));
        harness.settings.helperExecutable = fake.path();
        harness.settings.roots = {tree};
        harness.host.foldersLatency = 0.2;
        harness.host.foldersQuietSeconds = 0.8;
        harness.host.foldersLongestWait = 20;
    }

    int syncs() const { return int(fake.commands(1).count(QStringLiteral("sync"))); }
};

} // namespace

TEST_F(WatchTest, TenThousandFilesCopiedIntoAWatchedTreeGiveExactlyOneSync) {
    // A quiet time well above any stall of the writing loop on a busy machine,
    // so the copy is one burst however slowly it goes.
    harness.host.foldersQuietSeconds = 3;
    Engine& engine = harness.make();
    QStringList changed;
    std::mutex lock;
    engine.setOnWatchedFilesChanged([&](const QStringList& paths) {
        std::lock_guard guard(lock);
        changed = paths;
    });
    engine.start();
    ASSERT_TRUE(waitUntil([&] { return fake.launches() == 1 && harness.logged(QStringLiteral("watch: 1 folders")); }));
    for (int i = 0; i < 10'000; ++i) {
        const QString sub = tree + QStringLiteral("/copy%1").arg(i / 1000);
        if (i % 1000 == 0) QDir().mkpath(sub);
        QFile file(sub + QStringLiteral("/file%1.txt").arg(i));
        file.open(QIODevice::WriteOnly);
        file.write("words words words\n");
    }
    ASSERT_TRUE(waitUntil([&] { return syncs() >= 1; }, 30));
    QThread::msleep(1500);  // well past the quiet time: nothing more comes
    EXPECT_EQ(syncs(), 1);
    std::lock_guard guard(lock);
    EXPECT_EQ(changed.size(), 257);  // the listener's share of the burst is bounded
}

TEST_F(WatchTest, ChangesInHiddenOrExcludedFoldersStartNoSync) {
    QDir().mkpath(tree + QStringLiteral("/.hidden"));
    QDir().mkpath(tree + QStringLiteral("/skipme"));
    harness.settings.excludedFolders = {tree + QStringLiteral("/skipme")};
    Engine& engine = harness.make();
    engine.start();
    ASSERT_TRUE(waitUntil([&] { return fake.launches() == 1 && harness.logged(QStringLiteral("watch: 1 folders")); }));
    folder.write(QStringLiteral("tree/.hidden/a.txt"), "x");
    folder.write(QStringLiteral("tree/skipme/b.txt"), "x");
    folder.write(QStringLiteral("tree/.dotfile"), "x");
    QThread::msleep(1500);
    engine.drainForTesting();
    EXPECT_EQ(syncs(), 0);
    folder.write(QStringLiteral("tree/deep/er/c.txt"), "x");  // watched from the start, two levels down
    ASSERT_TRUE(waitUntil([&] { return syncs() == 1; }));
    EXPECT_TRUE(harness.logged(QStringLiteral("watch: 1 changed (c.txt)")));
}

TEST_F(WatchTest, AVanishedRootAsksForARescanAtOnce) {
    Engine& engine = harness.make();
    engine.start();
    ASSERT_TRUE(waitUntil([&] { return fake.launches() == 1 && harness.logged(QStringLiteral("watch: 1 folders")); }));
    QDir(tree).removeRecursively();
    ASSERT_TRUE(waitUntil([&] { return harness.logged(QStringLiteral("watch: FSEvents requested folder rescan")); }));
    ASSERT_TRUE(waitUntil([&] { return syncs() >= 1; }));
}

// A file the application puts into a watched folder is marked as its own
// write. When the index held its old path (a move or rename), the entry
// follows and the mark stays; when it held nothing (put back from the Trash,
// whose entry left with it), the mark goes and a sync reads the file at once.
TEST_F(WatchTest, AFileTheIndexHoldsNothingOfIsReadAtOnceAfterTheApplicationPutsItBack) {
    const QString indexed = tree + QStringLiteral("/moved before.txt");
    {
        IndexStore store(harness.settings.indexDirectory, IndexStore::mainFile);
        Candidate c;
        c.path = indexed;
        c.kind = FileKind::doc;
        c.size = 1;
        c.mtime = 1'700'000'000;
        store.finish(store.insert(c), QStringLiteral("done"), std::nullopt, {});
    }
    Engine& engine = harness.make(std::nullopt, std::nullopt, false);
    engine.start();
    ASSERT_TRUE(waitUntil([&] { return fake.launches() == 1 && harness.logged(QStringLiteral("watch: 1 folders")); }));
    struct Case {
        QString from;
        QString to;
        bool readNow;
    };
    const std::vector<Case> cases{
        {indexed, tree + QStringLiteral("/moved after.txt"), false},
        {folder.file(QStringLiteral("data/Trash/files/restored.txt")), tree + QStringLiteral("/restored.txt"), true},
    };
    SafeSpecManager& marks = SafeSpecManager::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to.toStdString());
        const int before = syncs();
        marks.suppress(c.to, 30);
        folder.write(c.to.mid(folder.path().size() + 1), "x");
        engine.moveFileInIndex(c.from, c.to);
        // The folder's own change may start a sync either way; what tells
        // them apart is whether the crawl would still skip the file.
        if (c.readNow) {
            EXPECT_TRUE(waitUntil([&] { return !marks.isSuppressed(c.to) && syncs() > before; }));
        } else {
            engine.drainForTesting();
            EXPECT_TRUE(marks.isSuppressed(c.to));
        }
        marks.release({c.to});
    }
    IndexStore check(harness.settings.indexDirectory, IndexStore::mainFile, Database::Access::readOnly);
    QStringList paths;
    check.db().query(QStringLiteral("SELECT path FROM files"), {}, [&](Statement& s) { paths << s.text(0).value_or(QString()); });
    EXPECT_EQ(paths, QStringList{cases[0].to});
}

TEST_F(WatchTest, CodeChangesInNoiseFoldersAreIgnoredAndOthersSyncCodeAfterTheQuietTime) {
    const QString code = folder.file(QStringLiteral("code"));
    QDir().mkpath(code + QStringLiteral("/node_modules/x"));
    QDir().mkpath(code + QStringLiteral("/src"));
    harness.settings.codeRoots = {code};
    harness.settings.codeQuietSeconds = 0.3;
    harness.host.codeLatency = 0.2;
    Engine& engine = harness.make();
    engine.start();
    ASSERT_TRUE(waitUntil([&] { return fake.launches() == 1 && harness.logged(QStringLiteral("watch: 1 code folders")); }));
    folder.write(QStringLiteral("code/node_modules/x/index.js"), "x");
    QThread::msleep(1000);
    engine.drainForTesting();
    EXPECT_FALSE(fake.commands(1).contains(QStringLiteral("sync code")));
    folder.write(QStringLiteral("code/src/main.c"), "int main;");
    ASSERT_TRUE(waitUntil([&] { return fake.commands(1).contains(QStringLiteral("sync code")); }));
    EXPECT_TRUE(harness.logged(QStringLiteral("watch: code changed (main.c)")));
    EXPECT_EQ(syncs(), 0);
}

TEST(FolderWatcherFilter, HiddenPiecesAreDroppedUnlessEventsWereLost) {
    TempFolder folder;
    std::vector<QStringList> batches;
    int rescans = 0;
    auto watcher = FolderWatcher::create({folder.path()}, 10, [](std::function<void()>) {},
                                         [&](const QStringList& paths) { batches.push_back(paths); },
                                         [&] { ++rescans; });
    ASSERT_TRUE(watcher);
    watcher->received({{QStringLiteral("/a/.git/x"), false}, {QStringLiteral("/a/b.txt"), false}});
    watcher->received({{QStringLiteral("/a/.cache"), true}});
    watcher->received({{QStringLiteral("/.x"), false}});
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0], QStringList{QStringLiteral("/a/b.txt")});
    EXPECT_EQ(batches[1], QStringList{QStringLiteral("/a/.cache")});
    EXPECT_EQ(rescans, 1);
}

TEST(FolderEvents, NewFoldersAreWatchedAsTheyAppear) {
    TempFolder folder;
    std::mutex lock;
    QStringList seen;
    FolderEvents events({folder.path()}, 0.05, [&](const std::vector<FolderEvents::Event>& batch) {
        std::lock_guard guard(lock);
        for (const auto& event : batch) seen << event.path;
    });
    EXPECT_EQ(events.watchCount(), 1);
    QDir().mkpath(folder.file(QStringLiteral("new/inner")));
    ASSERT_TRUE(waitUntil([&] { return events.watchCount() == 3; }));
    folder.write(QStringLiteral("new/inner/late.txt"), "x");
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard guard(lock);
        return seen.contains(folder.file(QStringLiteral("new/inner/late.txt")));
    }));
}
