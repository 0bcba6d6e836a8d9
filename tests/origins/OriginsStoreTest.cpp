// The origins store: the path rule, the cache file (2001-based dates, the
// root filter, whole-file rejection), debounced owner-only saves, pruning
// against a fake mount table, the staleness test and refresh policy under a
// fake clock and fake power flags, the bounded walk of generated trees, and
// the incremental updates with their batching, shield flag and ordering.
#include "origins/OriginsCacheFile.h"
#include "origins/OriginsPathRule.h"
#include "origins/OriginsStore.h"

#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <utime.h>

namespace {

// Store results and timers arrive through the event loop, so the wait has to run it and not just
// sleep. The condition is tested first: one that already holds returns true without handling any
// event. On reaching the limit the result is false, so callers wrap it in an ASSERT or EXPECT.
bool spinUntil(const std::function<bool()>& done, int limitMs = 60'000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// Describes a file without creating it. The default size of 10 is unrelated to what touch writes,
// which is one byte unless told otherwise.
SourceFileItem file(const QString& path, double modified, bool missing = false, qint64 size = 10)
{
    SourceFileItem item;
    item.id = QUuid::createUuid();
    item.path = path;
    item.name = path.section(u'/', -1);
    item.url = QStringLiteral("file://") + path;
    item.modified = modified;
    item.isMissing = missing;
    item.size = size;
    item.source = DiscoveredSource::other();
    return item;
}

DiscoveredSourceCluster cluster(const QString& id, QList<SourceFileItem> items)
{
    DiscoveredSource source;
    source.id = id;
    source.title = id;
    return {source, std::move(items)};
}

// An existing file is cut to the given bytes, because WriteOnly truncates. Creating a file also
// moves its folder's modification date, so any setMtime on the folder has to come after this call.
void touch(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

// Sets access and modification time alike and drops any fraction of a second.
void setMtime(const QString& path, double seconds)
{
    struct utimbuf times {qint64(seconds), qint64(seconds)};
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
}

// A clock, power flags and mount places the test sets by hand.
struct FakeSystem {
    // Unix seconds. The store reads this through a lambda, so raising it moves the clock of a
    // store that already exists.
    double now = 1'700'000'000;
    bool lowPower = false;
    ThermalState thermal = ThermalState::nominal;
    QStringList mountRoots;
    QSet<QString> cloaked;
    QStringList recent;
    int recentAsked = 0;

    // The clock, power flags and recent files are read through this at the time of each call, so
    // the fake must outlive the store and may be changed later. The cloaked set and mount roots
    // are copied here, so they must be filled in before this is called.
    OriginsStore::Environment environment()
    {
        OriginsStore::Environment env;
        env.now = [this] { return now; };
        env.lowPowerMode = [this] { return lowPower; };
        env.thermalState = [this] { return thermal; };
        const QSet<QString> hidden = cloaked;
        // The added slash keeps "/d/Private" from matching "/d/PrivateOld", and the equality test
        // lets a single file be cloaked by its own path.
        env.isCloaked = [hidden](const QString& path) {
            for (const QString& folder : hidden)
                if (path == folder || path.startsWith(folder + u'/')) return true;
            return false;
        };
        env.mountRoots = mountRoots;
        // Replies before it returns. Tests that need a slow or silent index put their own function
        // in its place.
        env.recentFiles = [this](int limit, std::function<void(QStringList)> reply) {
            ++recentAsked;
            EXPECT_EQ(limit, 800);
            reply(recent);
        };
        return env;
    }
};

// Sorted, so that tests need not depend on the order of clusters. A path held by two clusters
// would be listed twice.
QStringList pathsOf(const OriginsStore& store)
{
    QStringList paths;
    for (const auto& c : store.clusters())
        for (const auto& item : c.items) paths << item.path;
    paths.sort();
    return paths;
}

// True means only that the scan ended: a scan refused for heat or with missing folders ends too,
// so check scanFailed as well. The parameter order differs from startScan, which takes the shield
// flag before the user flag.
bool scanNow(OriginsStore& store, const QStringList& roots, bool user = true, bool shield = false)
{
    bool finished = false;
    auto connection = QObject::connect(&store, &OriginsStore::scanFinished, [&] { finished = true; });
    store.startScan(roots, shield, user);
    const bool ok = spinUntil([&] { return finished; });
    // The lambda refers to a local variable, so the connection must not outlive this call.
    QObject::disconnect(connection);
    return ok;
}

} // namespace

TEST(OriginsPathRule, KeepsOrdinaryFilesAndRejectsTransientHiddenAndPackagedOnes)
{
    struct Case {
        const char* path;
        bool ignored;
    };
    // Neighbouring cases mark the edges of the rule. "node_modules" matches in that exact case
    // only, while .part and .app match in any case. A .app itself is kept but what lies inside it
    // is not. "User Data" is rejected directly below CapCut and kept deeper down, and ".." is not
    // taken for a hidden name.
    const Case cases[] = {
        {"", true},
        {"/Users/a/Downloads/report.pdf", false},
        {"/Users/a/.config/x.json", true},
        {"/Users/a/Downloads/sub/../x.png", false},
        {"/Users/a/Downloads/.DS_Store", true},
        {"/Users/a/Downloads/movie.mp4.crdownload", true},
        {"/Users/a/Downloads/IMG.JPG.PART", true},
        {"/Users/a/data/app.sqlite", false},
        {"/Users/a/data/app.sqlite-wal", true},
        {"/Users/a/src/node_modules/x/index.js", true},
        {"/Users/a/src/Node_Modules/x.js", false},
        {"/Users/a/Pictures/Photos Library.photoslibrary/originals/1.heic", true},
        {"/Applications/Tool.APP/Contents/Info.plist", true},
        {"/Users/a/Downloads/Tool.app", false},
        {"/Users/a/Movies/CapCut/User Data/cache.bin", true},
        {"/Users/a/CapCut/Projects/User Data/x.mov", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(OriginsPathRule::isTransientOrIgnoredPath(QString::fromUtf8(c.path)), c.ignored);
    }
}

TEST(OriginsCacheFile, RoundTripsWith2001DatesUpperCaseIdsAndIntegralSizes)
{
    OriginsCachePayload payload;
    // 978307200 is the start of 2001 (UTC) in Unix seconds. The file counts from there, so this
    // date must be stored as 100.5 although the payload holds Unix time.
    payload.lastScanDate = 978307200.0 + 100.5;
    // Five billion does not fit in 32 bits, so the size has to stay a 64-bit integer all the way
    // through.
    SourceFileItem item = file(QStringLiteral("/h/Downloads/a.png"), 978307200.0 + 42.25, false, 5'000'000'000);
    item.originDomain = QStringLiteral("example.com");
    payload.clusters = {cluster(QStringLiteral("web"), {item})};
    payload.scannedFilesCount = 1;
    payload.scannedRootPaths = QStringList{QStringLiteral("/h/Downloads")};
    payload.folderModificationDates = QHash<QString, double>{{QStringLiteral("/h/Downloads"), 978307200.0 + 7}};
    const QByteArray bytes = OriginsCacheFile::encode(payload);
    EXPECT_FALSE(bytes.contains('\n'));  // compact
    // The bytes are read with a plain JSON parser first, because a mistake made alike in encode
    // and decode would cancel out in the round trip.
    const auto json = nlohmann::json::parse(bytes.toStdString());
    EXPECT_DOUBLE_EQ(json["lastScanDate"].get<double>(), 100.5);
    const auto& stored = json["clusters"][0]["items"][0];
    EXPECT_DOUBLE_EQ(stored["modified"].get<double>(), 42.25);
    EXPECT_TRUE(stored["size"].is_number_integer());
    EXPECT_EQ(QString::fromStdString(stored["id"].get<std::string>()), item.id.toString(QUuid::WithoutBraces).toUpper());
    // 32 hex digits and 4 hyphens, without braces.
    EXPECT_EQ(stored["id"].get<std::string>().size(), 36u);
    // The key has to be absent: contains would also be true for a key holding null.
    EXPECT_FALSE(stored.contains("platform"));
    EXPECT_DOUBLE_EQ(json["folderModificationDates"]["/h/Downloads"].get<double>(), 7);

    const auto decoded = OriginsCacheFile::decode(bytes);
    ASSERT_TRUE(decoded);
    // The fractions .5 and .25 are exact in binary, so taking the 2001 offset off and adding it
    // back loses nothing and the payloads can be compared for equality.
    EXPECT_EQ(*decoded, payload);
}

TEST(OriginsCacheFile, RejectsTheWholeFileOnAnyFaultAndToleratesMissingOptionalKeys)
{
    OriginsCachePayload payload;
    payload.lastScanDate = 1e9;
    // Two sound clusters, so that a fault in one shows the other is not saved on its own.
    payload.clusters = {cluster(QStringLiteral("a"), {file(QStringLiteral("/r/a.png"), 1e9)}),
                        cluster(QStringLiteral("b"), {file(QStringLiteral("/r/b.png"), 1e9)})};
    auto json = nlohmann::json::parse(OriginsCacheFile::encode(payload).toStdString());

    // Each fault goes into a fresh copy, so that no failure can be owed to an earlier one.
    auto withoutCategory = json;
    withoutCategory["clusters"][1]["source"].erase("category");
    EXPECT_FALSE(OriginsCacheFile::decode(QByteArray::fromStdString(withoutCategory.dump())));
    auto badUuid = json;
    badUuid["clusters"][0]["items"][0]["id"] = "nope";
    EXPECT_FALSE(OriginsCacheFile::decode(QByteArray::fromStdString(badUuid.dump())));
    EXPECT_FALSE(OriginsCacheFile::decode("{not json"));
    // Valid JSON, but an array where an object is needed.
    EXPECT_FALSE(OriginsCacheFile::decode("[]"));

    // Missing optional keys decode to an unset value, which is not the same as an empty list of
    // roots.
    auto bare = json;
    bare.erase("scannedRootPaths");
    bare.erase("folderModificationDates");
    const auto decoded = OriginsCacheFile::decode(QByteArray::fromStdString(bare.dump()));
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(decoded->scannedRootPaths);
    EXPECT_FALSE(decoded->folderModificationDates);
    EXPECT_EQ(decoded->clusters.size(), 2);
}

TEST(OriginsCacheFile, LoadingKeepsOnlyItemsBelowTheScannedRoots)
{
    // y.png is below the root once ".." is resolved, z.crdownload falls to the path rule, and
    // DownloadsOld shares the root's text without being below it.
    const QList<DiscoveredSourceCluster> clusters{
        cluster(QStringLiteral("a"), {file(QStringLiteral("/Users/a/Downloads/x.png"), 3),
                                      file(QStringLiteral("/Users/a/Downloads/sub/../y.png"), 2),
                                      file(QStringLiteral("/Users/a/Downloads/z.crdownload"), 2)}),
        cluster(QStringLiteral("b"), {file(QStringLiteral("/Users/a/DownloadsOld/z.png"), 1)})};
    for (const char* root : {"/Users/a/Downloads", "/Users/a/Downloads/"}) {
        SCOPED_TRACE(root);
        const auto kept = OriginsCacheFile::filtered(clusters, {QString::fromUtf8(root)});
        // Cluster b loses its only item and goes with it; no empty cluster is kept.
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(kept[0].id(), QStringLiteral("a"));
        EXPECT_EQ(kept[0].count(), 2);
    }
    EXPECT_EQ(OriginsCacheFile::filtered(clusters, {}).size(), 2);  // no root filter
}

TEST(OriginsStore, LoadRecountsAndSaveWritesOnceOwnerOnlyAfterTheDebounce)
{
    TempFolder dir;
    FakeSystem system;
    // A cache whose count lies and whose items all exist.
    const QString a = dir.file(QStringLiteral("root/a.png"));
    const QString b = dir.file(QStringLiteral("root/b.pdf"));
    // Both files must exist, or the prune after loading would drop them and ask for a save.
    touch(a);
    touch(b);
    OriginsCachePayload payload;
    payload.lastScanDate = system.now - 10;
    payload.scannedFilesCount = 99;
    payload.clusters = {cluster(QStringLiteral("o"), {file(a, 5), file(b, 4)})};
    // The recorded root covers both files, so the root filter has no reason to drop either.
    payload.scannedRootPaths = QStringList{dir.file(QStringLiteral("root"))};
    {
        // The block closes the file, and so flushes it, before the store reads it.
        QFile out(dir.file(QStringLiteral("origins_cache.json")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(OriginsCacheFile::encode(payload));
    }
    OriginsStore store(dir.path(), system.environment());
    // Longer than the two sleeps of 100 ms below together, so all three requests fall within one
    // waiting period.
    store.saveDebounceMilliseconds = 400;
    bool loaded = false, pruned = false;
    int writes = 0;
    QObject::connect(&store, &OriginsStore::loaded, [&] { loaded = true; });
    QObject::connect(&store, &OriginsStore::pruned, [&] { pruned = true; });
    QObject::connect(&store, &OriginsStore::saved, [&] { ++writes; });
    store.load(true);
    // Loading is reported in two steps, and the missing files are known only after the second, so
    // both are awaited before looking at the counts.
    ASSERT_TRUE(spinUntil([&] { return loaded && pruned; }));
    EXPECT_EQ(store.scannedFilesCount(), 2);
    EXPECT_EQ(store.lastScanDate(), payload.lastScanDate);
    EXPECT_FALSE(store.hasPendingDebouncedSave());  // nothing was missing: no rewrite

    // With the old file gone, the one examined below must come from the debounced save.
    QFile::remove(dir.file(QStringLiteral("origins_cache.json")));
    store.scheduleDebouncedSave();
    QThread::msleep(100);
    store.scheduleDebouncedSave();
    QThread::msleep(100);
    store.scheduleDebouncedSave();
    EXPECT_TRUE(store.hasPendingDebouncedSave());
    EXPECT_EQ(writes, 0);
    ASSERT_TRUE(spinUntil([&] { return writes == 1; }));
    // Give a second, wrong write every chance to show up.
    QElapsedTimer quiet;
    quiet.start();
    // The result is ignored because the wait is meant to run its full time: 900 ms is more than
    // two debounce periods of 400 ms.
    spinUntil([&] { return quiet.elapsed() > 900; });
    EXPECT_EQ(writes, 1);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(store.cacheFile()).constData(), &status), 0);
    // The mask leaves the permission bits and removes the file type. 0600 is read and write for
    // the owner and nothing for others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // A store that never scanned writes nothing.
    TempFolder empty;
    OriginsStore fresh(empty.path(), system.environment());
    fresh.save();
    // Without this wait a write still under way could be missed by the check for the file.
    fresh.waitForSaves();
    EXPECT_FALSE(QFile::exists(fresh.cacheFile()));
}

TEST(OriginsStore, PruneKeepsFilesOfUnmountedDrivesAndDropsOtherVanishedOnes)
{
    TempFolder dir;
    FakeSystem system;
    // The media folder itself is never created at this point, which is how the drive appears
    // unmounted.
    system.mountRoots = {dir.file(QStringLiteral("media")) + u'/'};
    const QString kept = dir.file(QStringLiteral("kept.jpg"));
    touch(kept);
    const QString onDrive = dir.file(QStringLiteral("media/Photos/a.jpg"));
    OriginsStore store(std::nullopt, system.environment());
    store.setClusters({cluster(QStringLiteral("a"), {file(kept, 1), file(dir.file(QStringLiteral("gone.jpg")), 2)}),
                       cluster(QStringLiteral("b"), {file(dir.file(QStringLiteral("also-gone.pdf")), 3)}),
                       cluster(QStringLiteral("c"), {file(onDrive, 4)})});
    std::vector<int> removed;
    QObject::connect(&store, &OriginsStore::pruned, [&](int count) { removed.push_back(count); });
    store.pruneMissingFiles();
    // The result is merged only when the event loop runs, so the list is still whole here.
    EXPECT_EQ(store.clusters().size(), 3);  // the check runs on a worker
    ASSERT_TRUE(spinUntil([&] { return removed.size() == 1; }));
    EXPECT_EQ(removed[0], 2);
    EXPECT_EQ(store.revision(), 1u);
    EXPECT_EQ(pathsOf(store), (QStringList{kept, onDrive}));
    // The two vanished files go, and cluster b, left empty, does not count any more. The file on
    // the absent drive still counts.
    EXPECT_EQ(store.scannedFilesCount(), 2);

    // The drive is back but the file is not on it: now it goes.
    QDir().mkpath(dir.file(QStringLiteral("media/Photos")));
    // The folder media/Photos now exists, so the absence of a.jpg says something about the file
    // and no longer about the drive.
    store.pruneMissingFiles();
    ASSERT_TRUE(spinUntil([&] { return removed.size() == 2; }));
    EXPECT_EQ(removed[1], 1);
    EXPECT_EQ(pathsOf(store), QStringList{kept});

    // Nothing missing: nothing changes, the revision stays.
    store.pruneMissingFiles();
    // The signal comes even when nothing was removed; its count of 0 lets a caller wait for any
    // prune.
    ASSERT_TRUE(spinUntil([&] { return removed.size() == 3; }));
    EXPECT_EQ(removed[2], 0);
    EXPECT_EQ(store.revision(), 2u);
}

TEST(OriginsStore, StalenessFollowsAgeRootsFolderDatesAndDeferredChanges)
{
    TempFolder dir;
    FakeSystem system;
    const QString root = dir.file(QStringLiteral("Downloads"));
    const QString other = dir.file(QStringLiteral("Desktop"));
    touch(root + QStringLiteral("/a.png"));
    touch(other + QStringLiteral("/b.png"));
    // Creating the files gave the folders today's date, which is later than the fake clock. Set
    // back an hour, they count as unchanged since the scan.
    setMtime(root, system.now - 3600);
    setMtime(other, system.now - 3600);
    OriginsStore store(std::nullopt, system.environment());
    // Having no scan date is enough to be stale, even with no folder dates to compare.
    EXPECT_TRUE(store.isCacheStale({root}, system.now, {}));  // never scanned
    ASSERT_TRUE(scanNow(store, {root}));
    const double scanned = *store.lastScanDate();
    const auto dates = OriginsScanner::snapshotFolderModificationDates({root, other});

    struct Case {
        const char* name;
        QStringList roots;
        double age;
        QHash<QString, double> current;
        bool stale;
    };
    // Only the date of the scanned root moves, to 5 s after the scan, so this table differs from
    // the fresh one in that entry alone.
    QHash<QString, double> newer = dates;
    newer[root] = scanned + 5;
    // Each case changes one thing from a fresh state. The age limit is inclusive: 840 s is fresh
    // and 900 s is stale.
    const Case cases[] = {
        {"14 minutes old", {root}, 14 * 60, dates, false},
        {"15 minutes old", {root}, 15 * 60, dates, true},
        {"the root changed after its recorded date", {root}, 60, newer, true},
        {"a root was added", {root, other}, 60, dates, true},
        {"the same root written differently", {root + QStringLiteral("/./")}, 60, dates, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(store.isCacheStale(c.roots, scanned + c.age, c.current), c.stale);
    }
    // The same roots, age and dates were fresh a moment ago; the deferred flag alone makes them
    // stale.
    store.markDeferredChanges();
    EXPECT_TRUE(store.isCacheStale({root}, scanned + 60, dates));
}

TEST(OriginsScanner, RootHelpersStandardizeAndKeepTheFirstOfEachRoot)
{
    const QStringList roots{QStringLiteral("/Users/a/Downloads/"), QStringLiteral("/Users/a/./Downloads"),
                            QStringLiteral("/Users/a/Desktop")};
    EXPECT_EQ(OriginsScanner::normalizedRootPaths(roots),
              (QSet<QString>{QStringLiteral("/Users/a/Downloads"), QStringLiteral("/Users/a/Desktop")}));
    // The first spelling is returned as it was given, trailing slash included, while
    // normalizedRootPaths returns the cleaned form. The two must not be compared as text.
    EXPECT_EQ(OriginsScanner::candidateFolders(roots), (QStringList{roots[0], roots[2]}));
    EXPECT_EQ(OriginsScanner::folderFileLimit(QStringLiteral("/h/Downloads"), {}), 1000);
    EXPECT_EQ(OriginsScanner::folderFileLimit(QStringLiteral("/h/Stuff"), {}), 500);
    // The second argument names the downloads folder, so one called otherwise still gets the
    // larger limit. The trailing slash makes no difference.
    EXPECT_EQ(OriginsScanner::folderFileLimit(QStringLiteral("/h/Telechargements"), QStringLiteral("/h/Telechargements/")), 1000);
}

TEST(OriginsStore, RefreshPolicyHonoursCooldownPowerAndHeat)
{
    TempFolder dir;
    FakeSystem system;
    const QString root = dir.file(QStringLiteral("Files"));
    const QString added = dir.file(QStringLiteral("More"));
    touch(root + QStringLiteral("/a.png"));
    touch(added + QStringLiteral("/b.png"));
    OriginsStore store(std::nullopt, system.environment());
    std::vector<bool> decisions;
    QObject::connect(&store, &OriginsStore::refreshChecked, [&](bool scanned) { decisions.push_back(scanned); });
    // Waits for the decision and then for the scan it may have started, so that the next call
    // never meets a running scan.
    const auto refresh = [&](const QStringList& roots) {
        const size_t before = decisions.size();
        store.refreshIfNeeded(roots, false);
        EXPECT_TRUE(spinUntil([&] { return decisions.size() == before + 1; }));
        const bool scanned = decisions.back();
        if (scanned) EXPECT_TRUE(spinUntil([&] { return !store.isScanning(); }));
        return scanned;
    };

    // Low Power holds back automatic scans only; heat holds back both.
    system.lowPower = true;
    EXPECT_FALSE(refresh({root}));
    // A refused refresh does not count as an attempt, so the cooldown cannot hold back the first
    // refresh after power or heat recovers.
    EXPECT_FALSE(store.lastAutoRefreshAttempt());
    system.lowPower = false;
    system.thermal = ThermalState::serious;
    EXPECT_FALSE(refresh({root}));
    system.thermal = ThermalState::nominal;

    EXPECT_TRUE(refresh({root}));  // no scan date: scan at once
    EXPECT_EQ(store.lastAutoRefreshAttempt(), system.now);
    // One question to the index for one scan: the two refused refreshes did not ask it.
    EXPECT_EQ(system.recentAsked, 1);
    system.now += 10;
    EXPECT_FALSE(refresh({root}));  // fresh
    system.now += 20 * 60;  // stale by age, but the last attempt was ...
    store.markDeferredChanges();
    EXPECT_TRUE(refresh({root}));
    // Counting from the first scan: scans run at 0 s and 1210 s, the one at 1240 s is held back,
    // and the changed roots scan at 1240 s after all. That one restarts the cooldown.
    system.now += 30;
    store.markDeferredChanges();
    EXPECT_FALSE(refresh({root}));  // ... 30 s ago: the cooldown holds
    EXPECT_TRUE(refresh({root, added}));  // changed roots skip the cooldown
    // 61 s after the last attempt with the same roots, so only the end of the cooldown can let
    // this scan through.
    system.now += 61;
    store.markDeferredChanges();
    EXPECT_TRUE(refresh({root, added}));

    // A scan the user asks for runs in Low Power; heat refuses it in words.
    system.lowPower = true;
    ASSERT_TRUE(scanNow(store, {root}));
    EXPECT_FALSE(store.scanFailed());
    system.lowPower = false;
    system.thermal = ThermalState::critical;
    const quint64 revision = store.revision();
    // A refusal also reports scanFinished, which is why scanNow still returns true.
    ASSERT_TRUE(scanNow(store, {root}));
    EXPECT_TRUE(store.scanFailed());
    EXPECT_EQ(store.scanErrors(), QStringList{OriginsStore::thermalRefusalText()});
    EXPECT_FALSE(store.isScanning());
    // A refused scan leaves the earlier list alone, so views need not reload.
    EXPECT_EQ(store.revision(), revision);
}

TEST(OriginsStore, TheWalkIsBoundedAndSkipsIgnoredFoldersAndCloakedOnes)
{
    TempFolder dir;
    FakeSystem system;
    const QString plain = dir.file(QStringLiteral("Plain"));
    const QString downloads = dir.file(QStringLiteral("Downloads"));
    // 700 lies between the two folder limits, 500 for an ordinary folder and 1000 for Downloads,
    // so one number tests both.
    for (int i = 0; i < 700; ++i) {
        touch(QStringLiteral("%1/f%2.txt").arg(plain).arg(i));
        touch(QStringLiteral("%1/f%2.txt").arg(downloads).arg(i));
    }
    touch(downloads + QStringLiteral("/node_modules/pkg/index.js"));
    touch(downloads + QStringLiteral("/.hidden/secret.txt"));
    touch(downloads + QStringLiteral("/Private/diary.txt"));
    touch(downloads + QStringLiteral("/half.crdownload"));
    system.cloaked = {downloads + QStringLiteral("/Private")};
    const QString indexed = dir.file(QStringLiteral("Elsewhere/indexed.pdf"));
    touch(indexed);
    // The second path shows that the index's answers go through the path rule as well.
    system.recent = {indexed, dir.file(QStringLiteral("Elsewhere/node_modules/x.js"))};

    OriginsStore store(std::nullopt, system.environment());
    ASSERT_TRUE(scanNow(store, {plain}));
    EXPECT_EQ(store.scannedFilesCount(), 501);  // 500 from the walk, one from the index
    EXPECT_FALSE(store.scanFailed());

    ASSERT_TRUE(scanNow(store, {downloads}, true, true));
    const QStringList paths = pathsOf(store);
    // The 700 numbered files and the indexed PDF. The package file, the hidden one, the cloaked
    // diary and the partial download are all left out.
    EXPECT_EQ(paths.size(), 701);
    // The total alone could be right with the wrong files in it, so each path is checked too.
    for (const QString& path : paths) {
        EXPECT_FALSE(path.contains(QLatin1String("node_modules"))) << path.toStdString();
        EXPECT_FALSE(path.contains(QLatin1String("/.hidden/"))) << path.toStdString();
        EXPECT_FALSE(path.contains(QLatin1String("/Private/"))) << path.toStdString();
        EXPECT_FALSE(path.endsWith(QLatin1String(".crdownload"))) << path.toStdString();
    }
    // The shield off: the cloaked folder's file is listed.
    ASSERT_TRUE(scanNow(store, {downloads}, true, false));
    // The folder stays below its limit of 1000, so the diary cannot be missing merely because the
    // walk stopped early.
    EXPECT_TRUE(pathsOf(store).contains(downloads + QStringLiteral("/Private/diary.txt")));
}

TEST(OriginsStore, AScanOfMissingRootsPublishesWhatItFoundAndOtherwiseKeepsTheOldGrouping)
{
    TempFolder dir;
    FakeSystem system;
    const QString root = dir.file(QStringLiteral("Here"));
    const QString missing = dir.file(QStringLiteral("Unplugged"));
    touch(root + QStringLiteral("/a.png"));
    OriginsStore store(std::nullopt, system.environment());
    // One missing folder marks the scan as failed but does not stop the others, so results and
    // errors can be present together.
    ASSERT_TRUE(scanNow(store, {root, missing}));
    EXPECT_TRUE(store.scanFailed());
    EXPECT_EQ(store.scanErrors(), QStringList{QStringLiteral("Folder does not exist or unmounted: ") + missing});
    EXPECT_EQ(pathsOf(store), QStringList{root + QStringLiteral("/a.png")});
    EXPECT_EQ(store.revision(), 1u);
    const auto date = store.lastScanDate();

    // The clock moves on so that a wrongly renewed scan date would differ from the old one.
    system.now += 100;
    ASSERT_TRUE(scanNow(store, {missing}));
    EXPECT_TRUE(store.scanFailed());
    // A scan that found no folder at all leaves the list, its date and the revision as they were.
    EXPECT_EQ(pathsOf(store), QStringList{root + QStringLiteral("/a.png")});
    EXPECT_EQ(store.lastScanDate(), date);
    EXPECT_EQ(store.revision(), 1u);
    // The roots and dates of the failed scan are recorded all the same.
    EXPECT_EQ(store.scannedRootPaths(), QSet<QString>{missing});
}

TEST(OriginsStore, CancellingAScanChangesNothingAndARestartKeepsScanning)
{
    TempFolder dir;
    FakeSystem system;
    const QString root = dir.file(QStringLiteral("Many"));
    // One file in each of 300 folders keeps the total below the limit of 500, so the final count
    // must be exact.
    for (int i = 0; i < 300; ++i) touch(QStringLiteral("%1/d%2/f.txt").arg(root).arg(i));
    // The index's answer is held back, so the scan is surely still running.
    std::function<void(QStringList)> held;
    auto env = system.environment();
    // Keeps the reply for the test to call when it likes. The scan cannot finish until then.
    env.recentFiles = [&](int, std::function<void(QStringList)> reply) { held = std::move(reply); };
    OriginsStore store(std::nullopt, env);
    int finished = 0;
    QObject::connect(&store, &OriginsStore::scanFinished, [&] { ++finished; });

    store.startScan({root}, false, true);
    EXPECT_TRUE(store.isScanning());
    store.startScan({root}, false, true);  // a second start leaves the first alone
    store.cancelScan();
    EXPECT_FALSE(store.isScanning());
    // This relies on startScan asking the index before it returns. An empty std::function would
    // throw when called.
    auto late = std::move(held);
    late({});  // the cancelled scan's answer arrives: nothing happens
    EXPECT_EQ(store.revision(), 0u);
    EXPECT_FALSE(store.lastScanDate());

    store.startScan({root}, false, true);
    store.cancelScan();
    // Taken out before the next start, which stores its own reply in held.
    auto cancelled = std::move(held);
    store.startScan({root}, false, true);
    // The reply belongs to the cancelled scan and must neither finish nor feed the new one,
    // although both scan the same root.
    cancelled({});
    EXPECT_TRUE(store.isScanning());
    held({});
    ASSERT_TRUE(spinUntil([&] { return !store.isScanning(); }));
    // Of all the starts above only the last one published, so the revision went up once.
    EXPECT_EQ(store.revision(), 1u);
    EXPECT_EQ(store.scannedFilesCount(), 300);
}

// An index that ends before it answers (a closed window's engine drops what
// it was asked) must not leave the store scanning for good.
TEST(OriginsStore, AScanGoesOnWhenTheIndexDropsItsQuestion)
{
    TempFolder dir;
    FakeSystem system;
    const QString root = dir.file(QStringLiteral("Root"));
    touch(root + QStringLiteral("/report.pdf"));
    auto env = system.environment();
    // The reply is moved into a local and destroyed on return without ever being called.
    env.recentFiles = [](int, std::function<void(QStringList)> reply) { auto dropped = std::move(reply); };
    OriginsStore store(std::nullopt, env);
    ASSERT_TRUE(scanNow(store, {root}));
    EXPECT_FALSE(store.isScanning());
    // The file comes from the walk alone, so a lost answer costs the index's files and not the
    // scan.
    EXPECT_EQ(store.scannedFilesCount(), 1);
}

TEST(OriginsStore, IncrementalBatchesOverflowFollowTheLastShieldFlagAndKeepUnchangedItems)
{
    TempFolder dir;
    FakeSystem system;
    const QString root = dir.file(QStringLiteral("Root"));
    touch(root + QStringLiteral("/keep.png"));
    touch(root + QStringLiteral("/old-name.pdf"));
    system.cloaked = {root + QStringLiteral("/keep.png")};
    OriginsStore store(std::nullopt, system.environment());
    store.deltaDebounceMilliseconds = 150;
    // Long enough for the save caused by the rename to be still pending when it is checked near
    // the end.
    store.saveDebounceMilliseconds = 60'000;

    // With no scan to build on, the path is not queued. Only the flag is set, and the next scan
    // clears it.
    store.enqueueChangedPaths({root + QStringLiteral("/x.png")}, false);  // before any scan
    EXPECT_TRUE(store.hasDeferredChanges());
    EXPECT_TRUE(store.pendingChangedPaths().isEmpty());
    ASSERT_TRUE(scanNow(store, {root}));
    EXPECT_FALSE(store.hasDeferredChanges());

    // A path the rule rejects must not set the deferred flag either, or every temporary file would
    // make the cache stale.
    store.enqueueChangedPaths({root + QStringLiteral("/a.tmp"), root + QStringLiteral("/.b")}, true);
    EXPECT_FALSE(store.hasDeferredChanges());  // all rejected by the path rule
    EXPECT_TRUE(store.pendingChangedPaths().isEmpty());

    // Names start at the given number: batch(140, 60) gives n140.txt to n199.txt.
    const auto batch = [&](int from, int count) {
        QStringList paths;
        for (int i = from; i < from + count; ++i) paths << QStringLiteral("%1/n%2.txt").arg(root).arg(i);
        return paths;
    };
    // A minute's delay keeps the timer from sending the queue while its size is being checked.
    store.deltaDebounceMilliseconds = 60'000;
    store.enqueueChangedPaths(batch(0, 150), false);
    // Together the two batches hold exactly 200 different paths, which would fit. The overflow
    // empties the queue and leaves the flag for a full scan to settle.
    store.enqueueChangedPaths(batch(140, 60), false);  // 150 + 60 > 200, duplicates counted
    EXPECT_TRUE(store.pendingChangedPaths().isEmpty());
    EXPECT_TRUE(store.hasDeferredChanges());
    ASSERT_TRUE(scanNow(store, {root}));
    store.enqueueChangedPaths(batch(0, 150), false);
    // 150 + 50 = 200: the limit itself is still accepted.
    store.enqueueChangedPaths(batch(150, 50), false);
    EXPECT_EQ(store.pendingChangedPaths().size(), 200);
    EXPECT_FALSE(store.hasDeferredChanges());

    // Last flag wins: a cloaked folder's file is removed only under the shield.
    ASSERT_TRUE(scanNow(store, {root}));
    store.deltaDebounceMilliseconds = 150;
    const quint64 before = store.revision();
    QUuid keptID;
    for (const auto& c : store.clusters())
        for (const auto& item : c.items)
            if (item.name == QLatin1String("keep.png")) keptID = item.id;
    int applied = 0;
    QObject::connect(&store, &OriginsStore::deltaApplied, [&] { ++applied; });
    // keep.png is cloaked by its own path. Had the first flag stayed in force, the batch would
    // have removed it and raised the revision.
    store.enqueueChangedPaths({root + QStringLiteral("/keep.png")}, true);
    store.enqueueChangedPaths({root + QStringLiteral("/keep.png")}, false);
    EXPECT_TRUE(store.pendingPrivacyShieldActive() == false);
    ASSERT_TRUE(spinUntil([&] { return applied == 1; }));
    // A batch that finds nothing new still reports deltaApplied but leaves the revision alone.
    EXPECT_EQ(store.revision(), before);  // unchanged size, date and source
    bool found = false;
    for (const auto& c : store.clusters())
        for (const auto& item : c.items)
            if (item.name == QLatin1String("keep.png")) found = item.id == keptID;
    // The id survives because an unchanged item is kept and not built again, so whatever refers to
    // it by id still finds it.
    EXPECT_TRUE(found);

    // A rename: the old item goes, the new one comes with a new id.
    ASSERT_TRUE(QFile::rename(root + QStringLiteral("/old-name.pdf"), root + QStringLiteral("/new-name.pdf")));
    QUuid oldID;
    for (const auto& c : store.clusters())
        for (const auto& item : c.items)
            if (item.name == QLatin1String("old-name.pdf")) oldID = item.id;
    // The rename comes as two paths in one batch, so removal and addition raise the revision by
    // one in all.
    store.enqueueChangedPaths({root + QStringLiteral("/old-name.pdf"), root + QStringLiteral("/new-name.pdf")}, false);
    ASSERT_TRUE(spinUntil([&] { return applied == 2; }));
    EXPECT_EQ(pathsOf(store), (QStringList{root + QStringLiteral("/keep.png"), root + QStringLiteral("/new-name.pdf")}));
    for (const auto& c : store.clusters())
        for (const auto& item : c.items)
            if (item.name == QLatin1String("new-name.pdf")) EXPECT_NE(item.id, oldID);
    EXPECT_EQ(store.revision(), before + 1);
    EXPECT_TRUE(store.hasPendingDebouncedSave());

    // removePaths: nothing given or nothing known changes nothing.
    EXPECT_EQ(store.removePaths({}), 0);
    EXPECT_EQ(store.removePaths({root + QStringLiteral("/unknown")}), 0);
    EXPECT_EQ(store.revision(), before + 1);
    // removePaths acts at once: the count and the new revision are there on return, with no event
    // loop in between.
    EXPECT_EQ(store.removePaths({root + QStringLiteral("/keep.png")}), 1);
    EXPECT_EQ(store.revision(), before + 2);
}

TEST(OriginsStore, ALateBatchCannotPutBackAFileDeletedMeanwhile)
{
    TempFolder dir;
    FakeSystem system;
    const QString root = dir.file(QStringLiteral("Root"));
    touch(root + QStringLiteral("/base.png"));
    OriginsStore store(std::nullopt, system.environment());
    ASSERT_TRUE(scanNow(store, {root}));
    int applied = 0;
    QObject::connect(&store, &OriginsStore::deltaApplied, [&] { ++applied; });

    // Batch one sees many files (slow); batch two, sent while it runs, says
    // the first of them is gone. Batches are read one after the other, so
    // the deletion is merged last whatever the timing.
    QStringList many;
    for (int i = 0; i < 150; ++i) {
        many << QStringLiteral("%1/m%2.txt").arg(root).arg(i);
        touch(many.last());
    }
    // Unlike enqueueChangedPaths this goes straight to work, without waiting for the debounce.
    store.applyChangedPaths(many, false);
    ASSERT_TRUE(QFile::remove(many[0]));
    store.applyChangedPaths({many[0]}, false);
    ASSERT_TRUE(spinUntil([&] { return applied == 2; }));
    EXPECT_FALSE(pathsOf(store).contains(many[0]));
    EXPECT_EQ(store.scannedFilesCount(), 150);  // base.png and 149 of the batch

    // A batch overtaken by a scan start is dropped.
    touch(root + QStringLiteral("/late.png"));
    store.applyChangedPaths({root + QStringLiteral("/late.png")}, false);
    // No scan is running here, yet the call still overtakes the batch already sent. It stands in
    // for the scan start.
    store.cancelScan();
    // A dropped batch reports deltaApplied too, so the wait ends and the list can be checked after
    // the batch has been handled.
    ASSERT_TRUE(spinUntil([&] { return applied == 3; }));
    EXPECT_FALSE(pathsOf(store).contains(root + QStringLiteral("/late.png")));
}

TEST(OriginsStore, FilesWithAWhereFromAddressFormAWebCluster)
{
    TempFolder dir;
    FakeSystem system;
    const QString root = dir.file(QStringLiteral("Downloads"));
    for (int i = 0; i < 5; ++i) {
        const QString path = QStringLiteral("%1/paper%2.pdf").arg(root).arg(i);
        touch(path);
        const QByteArray url = "https://www.example.org/files/paper.pdf?token=secret";
        // Some file systems refuse user attributes. The test is then skipped, since without the
        // attribute there is no address to group by.
        if (::setxattr(QFile::encodeName(path).constData(), "user.xdg.origin.url", url.constData(), size_t(url.size()), 0) != 0)
            GTEST_SKIP() << "this file system keeps no user attributes";
    }
    OriginsStore store(std::nullopt, system.environment());
    ASSERT_TRUE(scanNow(store, {root}));
    ASSERT_EQ(store.clusters().size(), 1);
    const auto& web = store.clusters()[0];
    EXPECT_EQ(web.source.category, SourceCategory::web);
    EXPECT_EQ(web.count(), 5);
    for (const auto& item : web.items) {
        ASSERT_TRUE(item.originDomain);
        EXPECT_TRUE(item.originDomain->endsWith(QLatin1String("example.org")));
        ASSERT_TRUE(item.whereFromURL);
        // The query of the address must not reach the item, because it can carry tokens and the
        // cache writes items to disk.
        EXPECT_FALSE(item.whereFromURL->contains(QLatin1String("secret")));
    }
}

TEST(OriginsStore, PreviewURLsTakeTheNewestPicturesMoviesAndPDFs)
{
    // The newest entries are of the wrong kind: archive, notes and song. gone.png has the right
    // kind but is missing, and shot.PNG counts in spite of its capitals.
    const QList<SourceFileItem> items{
        file(QStringLiteral("/d/old.jpg"), 100),      file(QStringLiteral("/d/notes.txt"), 900),
        file(QStringLiteral("/d/song.mp3"), 800),     file(QStringLiteral("/d/gone.png"), 700, true),
        file(QStringLiteral("/d/clip.mov"), 600),     file(QStringLiteral("/d/paper.pdf"), 500),
        file(QStringLiteral("/d/shot.PNG"), 400),     file(QStringLiteral("/d/archive.zip"), 1000),
    };
    // The candidates by date are clip (600), paper (500), shot (400) and old (100); a limit of 3
    // leaves out old.jpg.
    EXPECT_EQ(OriginsStore::previewURLs(items, 3),
              (QStringList{QStringLiteral("file:///d/clip.mov"), QStringLiteral("file:///d/paper.pdf"),
                           QStringLiteral("file:///d/shot.PNG")}));
    // A limit above the number of candidates returns the four there are.
    EXPECT_EQ(OriginsStore::previewURLs(items, 10).size(), 4);
    EXPECT_TRUE(OriginsStore::previewURLs(items, 0).isEmpty());
    EXPECT_TRUE(OriginsStore::previewURLs({}, 3).isEmpty());
}
