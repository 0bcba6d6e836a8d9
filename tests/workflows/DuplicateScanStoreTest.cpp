// The duplicate scan store: keeper rules, signatures, the freshness label,
// the cache file, scans with a fake engine and matcher, pruning, dismissal,
// batch removal and restore, and the background scheduler's gate.
#include "support/TestSupport.h"

#include "workflows/duplicates/DuplicateCacheFile.h"
#include "workflows/duplicates/DuplicateScanScheduler.h"
#include "workflows/duplicates/DuplicateScanStore.h"

#include "Platform/Calendar.h"
#include "Platform/NotificationCenter.h"
#include "Platform/PowerState.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>

namespace {

// The defaults give equal sizes and equal dates, so a test spells out just the values its rule
// depends on. The paths need not exist on disk, since the rig answers for that.
DuplicateItem scanItem(std::int64_t id, const QString& path, std::int64_t size = 10, double modified = 0,
                   std::optional<std::int64_t> pixelWidth = {}, std::optional<std::int64_t> pixelHeight = {}) {
    return {id, path, size, modified, pixelWidth, pixelHeight};
}

DuplicateGroup exactGroup(const QString& id, std::vector<DuplicateItem> files) {
    return {id, DuplicateGroup::MatchKind::exact, 1.0, std::move(files), std::nullopt};
}

// A store on a temporary folder with a clock and a file system the test controls. The store's
// callbacks capture this object, so the rig has to stay where it was built. The store is declared
// after the state they read and is therefore destroyed before it.
struct ScanStoreRig {
    TempFolder folder;
    double clock = 1'800'000'000;
    std::set<QString> missing;
    // Guards `missing`, because the store may ask about files from another thread while a test
    // changes the set.
    std::mutex missingLock;
    std::unique_ptr<DuplicateScanStore> store;

    explicit ScanStoreRig(DuplicateScanStore::Matcher matcher = {}) { make(std::move(matcher)); }
    void make(DuplicateScanStore::Matcher matcher = {}) {
        // The old store goes before the new one is built on the same directory. Assigning over it
        // would leave both alive on one cache file for a while.
        store.reset();
        DuplicateScanStore::Options options;
        options.directory = folder.path();
        // The clock is read at the time of the call, so a test can move `clock` after the store
        // has been built.
        options.now = [this] { return clock; };
        options.matcher = std::move(matcher);
        // Every path exists unless the test has put it in `missing`, so made-up paths such as /a/1
        // pass as files.
        options.exists = [this](const QString& path) {
            std::lock_guard lock(missingLock);
            return !missing.count(path);
        };
        // A fixed time zone and locale keep the date labels the same on any machine.
        options.calendar = std::make_shared<Calendar>("UTC", "en_US");
        store = std::make_unique<DuplicateScanStore>(options);
    }
    // Puts groups in place as a finished scan would, with a scan date.
    void seed(std::vector<DuplicateGroup> groups) {
        // The groups go through the real cache file and a new store, so seeding also runs the
        // loading code. The payload carries no keepers or dismissals, so choices made earlier on
        // this rig are gone afterwards.
        DuplicateCacheFile::Payload payload;
        // With a scan date in the file the new store counts as scanned, which it needs before it
        // will save later choices.
        payload.lastScanDate = clock;
        payload.groups = std::move(groups);
        QFile file(store->cachePath());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(DuplicateCacheFile::encode(payload));
        // Closing flushes the file. The store built on the next line reads it at once and would
        // otherwise find it short.
        file.close();
        make(matcherCopy);
    }
    // Gives the cache as it stands once waiting saves are written. An empty result means there is
    // no file, which the tests use as proof that nothing was saved.
    QByteArray cacheText() {
        store->flushSaves();
        QFile file(store->cachePath());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll();
    }
    // What seed() hands to the rebuilt store. The constructor does not fill it, so a test that
    // passes a matcher and also seeds has to set this too, or the store after seeding has an empty
    // matcher.
    DuplicateScanStore::Matcher matcherCopy;
};

// An engine whose answer the test releases.
struct FakeSource {
    // If set, it is given within the call itself, and it stays set, so one source can serve
    // several scans. If empty, the reply is parked in `pending` and the scan stays open until the
    // test calls it or cancels.
    std::optional<DuplicateScanStore::SourceResult> answer;
    std::function<void(DuplicateScanStore::SourceResult)> pending;
    int calls = 0;
    DuplicateScanStore::ItemSource source() {
        // The function captures this object, so the source has to outlive any scan that may still
        // call it.
        return [this](std::function<void(DuplicateScanStore::SourceResult)> reply) {
            ++calls;
            if (answer) reply(*answer);
            else pending = std::move(reply);
        };
    }
};

// Builds a matcher with predictable results. Two files of 5 bytes become the group "exact-5", and
// no look-alikes are found. The optional counter records how many files reached the look-alike
// step; it is atomic because matching may run on another thread.
DuplicateScanStore::Matcher pairMatcher(std::atomic<int>* lookAlikeInputs = nullptr) {
    DuplicateScanStore::Matcher matcher;
    // Groups files of equal size.
    matcher.exact = [](const std::vector<DuplicateItem>& items, const std::atomic<bool>*) {
        // The ordered map returns groups by rising size, so the order the matcher hands over does
        // not depend on the order of the input.
        std::map<std::int64_t, std::vector<DuplicateItem>> bySize;
        for (const DuplicateItem& file : items) bySize[file.size].push_back(file);
        std::vector<DuplicateGroup> groups;
        for (auto& [size, files] : bySize)
            if (files.size() > 1) groups.push_back(exactGroup(QString("exact-%1").arg(size), files));
        return groups;
    };
    matcher.lookAlike = [lookAlikeInputs](const std::vector<DuplicateItem>& items, float, const std::atomic<bool>*) {
        if (lookAlikeInputs) *lookAlikeInputs = int(items.size());
        return std::vector<DuplicateGroup>{};
    };
    return matcher;
}

} // namespace

TEST(DuplicateScanStore, KeeperRules) {
    ScanStoreRig rig;
    DuplicateScanStore& store = *rig.store;
    const DuplicateGroup group =
        exactGroup("g", {scanItem(1, "/a/1", 10, 30), scanItem(2, "/a/2", 10, 10), scanItem(3, "/a/3", 10, 20)});
    // No choice: the oldest copy keeps.
    EXPECT_EQ(store.activeKeeper(group)->id, 2);
    // The dates are 30, 10 and 20, so file 2 is the oldest and is kept.
    EXPECT_EQ(store.keepers(group), (std::set<std::int64_t>{2}));
    // Two copies of 10 bytes each would go. A group with a single file has nothing to give up,
    // whatever its size.
    EXPECT_EQ(store.reclaimable(group), 20);
    EXPECT_EQ(store.reclaimable(exactGroup("one", {scanItem(9, "/big", 1'000'000)})), 0);

    // A custom keeper that is not a member falls through.
    store.setCustomKeeper("g", 99);
    EXPECT_EQ(store.activeKeeper(group)->id, 2);
    store.setCustomKeeper("g", 3);
    EXPECT_EQ(store.activeKeeper(group)->id, 3);

    // Toggling: an id outside the group, the last keeper, a second keeper on
    // and off.
    EXPECT_FALSE(store.toggleKeeper(42, group));
    // File 3 is the one kept copy at this point. Taking it off would mark the whole group for the
    // Trash, so the call is refused and returns false.
    EXPECT_FALSE(store.toggleKeeper(3, group));
    QSignalSpy multiSpy(&store, &DuplicateScanStore::multiKeepersChanged);
    EXPECT_TRUE(store.toggleKeeper(1, group));
    EXPECT_EQ(store.multiKeepers().at("g"), (std::set<std::int64_t>{1, 3}));
    EXPECT_EQ(store.customKeepers().at("g"), 3) << "a primary that stays kept stays";
    EXPECT_EQ(store.filesToTrash(group).size(), 1u);
    // Files 1 and 3 are kept now, which leaves the 10 bytes of file 2.
    EXPECT_EQ(store.reclaimable(group), 10);
    EXPECT_GE(multiSpy.count(), 1);
    // Taking 3 out of {1, 3} leaves one keeper. The set is then dropped, and the choice lives on
    // as the plain custom keeper 1.
    EXPECT_TRUE(store.toggleKeeper(3, group));
    EXPECT_FALSE(store.multiKeepers().count("g"));
    EXPECT_EQ(store.customKeepers().at("g"), 1);

    // A primary outside the new kept set moves to the first kept in file order.
    store.setCustomKeeper("g", 2);
    EXPECT_TRUE(store.toggleKeeper(3, group));
    EXPECT_EQ(store.customKeepers().at("g"), 2);
    store.setCustomKeeper("g", 99);
    EXPECT_TRUE(store.toggleKeeper(3, group));  // kept {2} + 3 → {2, 3}
    // 99 is not in the kept set {2, 3}, so the primary becomes the first of these in file order,
    // which is 2.
    EXPECT_EQ(store.customKeepers().at("g"), 2);

    // Multi-keepers all gone from the group: the single active keeper.
    const DuplicateGroup shrunk = exactGroup("g", {scanItem(1, "/a/1", 10, 30), scanItem(4, "/a/4", 10, 40)});
    // The stored choices name files 2 and 3, and neither is in this group. Using them as they are
    // would keep no copy, so the oldest member, file 1 with date 30, is kept instead.
    EXPECT_EQ(store.keepers(shrunk), (std::set<std::int64_t>{1}));

    // Resetting forgets the stored choice rather than recording a new one, and the oldest-copy
    // rule applies again.
    store.resetToBestSingleKeeper(group);
    EXPECT_FALSE(store.customKeepers().count("g"));
    EXPECT_EQ(store.activeKeeper(group)->id, 2);

    // Look-alike: most pixels, then the larger size.
    const DuplicateGroup alike{"p", DuplicateGroup::MatchKind::perceptual, 0.9,
                               {scanItem(5, "/p/5.jpg", 100, 0, 10, 10), scanItem(6, "/p/6.jpg", 50, 0, 20, 20),
                                scanItem(7, "/p/7.jpg", 60, 0, 20, 20)},
                               std::nullopt};
    // Files 6 and 7 have 400 pixels each and file 5 has 100, so file 5 loses although it is the
    // largest in bytes. Between the other two, 60 bytes beat 50.
    EXPECT_EQ(store.activeKeeper(alike)->id, 7);
}

TEST(DuplicateScanStore, SignaturesAndNotifications) {
    // The same two files as the next group, but in another order, with other ids and with an
    // uncleaned path. None of this may change the signature.
    const DuplicateGroup a = exactGroup("x", {scanItem(1, "/b/2"), scanItem(2, "/a/./1")});
    const DuplicateGroup b = exactGroup("y", {scanItem(3, "/a/1"), scanItem(4, "/b/2")});
    EXPECT_EQ(DuplicateScanStore::signature(a), DuplicateScanStore::signature(b));
    // The signature is the kind's label, a bar, and the cleaned paths in sorted order with a null
    // character between them. Dismissals are stored as these strings, so a change to the format or
    // the label would stop old dismissals from matching.
    EXPECT_EQ(DuplicateScanStore::signature(a), QString("Exact Match|/a/1") + QChar(u'\0') + "/b/2");
    DuplicateGroup c = b;
    c.kind = DuplicateGroup::MatchKind::perceptual;
    // The kind is part of the signature, so dismissing an exact group does not hide a look-alike
    // group of the same files.
    EXPECT_NE(DuplicateScanStore::signature(b), DuplicateScanStore::signature(c));

    ScanStoreRig rig;
    QSignalSpy groups(rig.store.get(), &DuplicateScanStore::duplicateGroupsChanged);
    QSignalSpy undo(rig.store.get(), &DuplicateScanStore::undoStackChanged);
    rig.store->setDuplicateGroups({a});
    rig.store->setDuplicateGroups({a});
    EXPECT_EQ(groups.count(), 1) << "an equal array does not notify";
    // The revision also moves when just the undo stack changes, not the groups.
    const auto before = rig.store->revision();
    rig.store->pushUndoAction({});
    EXPECT_EQ(undo.count(), 1);
    EXPECT_GT(rig.store->revision(), before);
}

TEST(DuplicateScanStore, FreshnessLabel) {
    ScanStoreRig rig;
    // Before the first scan there is no label at all.
    EXPECT_FALSE(rig.store->scanFreshnessLabel(rig.clock));
    // 2027-01-15 15:45 UTC.
    const double scan = 1'800'027'900;
    // seed() takes the scan date from the clock, so the clock has to be set first.
    rig.clock = scan;
    rig.seed({});
    struct Case {
        double after;
        QString expected;
    };
    // A scan date 30 seconds ahead of the clock still reads as just now. The wording changes at
    // exactly 120 seconds, and 15:45 plus nine hours is 00:45 the next day, so the label switches
    // to a date.
    const std::vector<Case> cases = {
        {-30, "Checked just now"},
        {119, "Checked just now"},
        {120, "Checked today, 3:45 PM"},
        {9 * 3600, "Checked Jan 15, 2027"},  // past midnight: the day before
    };
    // Some locale data puts a narrow no-break space before PM. It is turned into a plain space so
    // that either form matches.
    for (const Case& c : cases)
        EXPECT_EQ(rig.store->scanFreshnessLabel(scan + c.after).value_or("none").replace(QChar(0x202F), QChar(u' ')), c.expected)
            << c.after;
}

TEST(DuplicateScanStore, CacheFileRoundTripsAndRejectsBadFiles) {
    DuplicateCacheFile::Payload payload;
    // Dates are written relative to the reference date, so this one appears in the file as 12.5.
    payload.lastScanDate = DuplicateCacheFile::referenceDateOffset + 12.5;
    payload.scannedFilesCount = 7;
    payload.visualImageCount = 2;
    // 2^53 + 1 is the first whole number a double cannot hold. Passed through one, it would come
    // back as 9007199254740992. It serves as an id, a size and a keeper below, so each of these
    // has to stay an integer all the way.
    const std::int64_t big = (std::int64_t(1) << 53) + 1;
    payload.groups = {exactGroup("g", {scanItem(big, "/a/1", big), scanItem(2, "/a/2", big, 0, 640, 480)})};
    payload.customKeepers = {{"g", big}};
    payload.multiKeepers = {{"g", {big, 2}}};
    // The null character inside a key has to be written as an escape and must not cut the string
    // short.
    payload.ignoredGroupKeys = {QString("Exact Match|/x") + QChar(u'\0') + "/y"};
    const QByteArray text = DuplicateCacheFile::encode(payload);
    EXPECT_FALSE(text.contains('\n')) << "compact";
    EXPECT_TRUE(text.contains("\"lastScanDate\":12.5"));
    EXPECT_TRUE(text.contains("\\u0000"));
    EXPECT_TRUE(text.contains("9007199254740993"));
    // Unknown pixel sizes are left out of the file, not written as null.
    EXPECT_FALSE(text.contains("\"width\":null"));
    const auto back = DuplicateCacheFile::decode(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, payload);

    // An older file without the optional keys loads; bad kinds, a missing
    // required key or broken JSON give nothing.
    const QByteArray old = R"({"lastScanDate":0,"scannedFilesCount":1,"visualImageCount":0,"groups":[],"customKeepers":{}})";
    // No multi-keepers and no dismissed groups are given here; both count as empty.
    const auto oldPayload = DuplicateCacheFile::decode(old);
    ASSERT_TRUE(oldPayload);
    EXPECT_EQ(oldPayload->lastScanDate, DuplicateCacheFile::referenceDateOffset);
    EXPECT_TRUE(oldPayload->multiKeepers.empty());
    // In turn: no customKeepers, a group whose kind is not a stored spelling, text that breaks
    // off, and an array at the top. One bad group refuses the whole file instead of being dropped
    // on its own.
    const std::vector<QByteArray> bad = {
        R"({"lastScanDate":0,"scannedFilesCount":1,"visualImageCount":0,"groups":[]})",
        R"({"lastScanDate":0,"scannedFilesCount":1,"visualImageCount":0,"customKeepers":{},"groups":[{"id":"g","kind":"exact","similarity":1,"files":[]}]})",
        R"({"lastScanDate":0,)",
        R"([1,2])",
    };
    for (const QByteArray& text : bad) EXPECT_FALSE(DuplicateCacheFile::decode(text)) << text.toStdString();
}

TEST(DuplicateScanStore, StoreSavesOnlyAfterAScanAndTheLastSaveWins) {
    ScanStoreRig rig;
    const DuplicateGroup group = exactGroup("g", {scanItem(1, "/a/1"), scanItem(2, "/a/2")});
    // This store has no scan date yet, so the choices stay in memory and no file appears.
    rig.store->setCustomKeeper("g", 2);
    rig.store->toggleKeeper(1, group);
    EXPECT_TRUE(rig.cacheText().isEmpty()) << "nothing before the first scan";

    rig.seed({group});
    EXPECT_EQ(rig.store->duplicateGroups().size(), 1u);
    // Two saves are asked for in quick succession. If the earlier one could land last, the file
    // would hold 1.
    rig.store->setCustomKeeper("g", 1);
    rig.store->setCustomKeeper("g", 2);
    const auto payload = DuplicateCacheFile::decode(rig.cacheText());
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->customKeepers.at("g"), 2);

    // Resetting dismissals with none writes nothing.
    rig.store->flushSaves();
    // With waiting saves written out and the file deleted, a file found afterwards can only come
    // from the reset.
    QFile::remove(rig.store->cachePath());
    rig.store->resetIgnoredGroups();
    EXPECT_TRUE(rig.cacheText().isEmpty());

    // A file with an unknown kind leaves the store empty.
    QFile file(rig.store->cachePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"lastScanDate":0,"scannedFilesCount":1,"visualImageCount":0,"customKeepers":{},"groups":[{"id":"g","kind":"exact","similarity":1,"files":[]}]})");
    file.close();
    // make() and not seed(), which would write a good file over the bad one.
    rig.make();
    EXPECT_TRUE(rig.store->duplicateGroups().empty());
    EXPECT_FALSE(rig.store->lastScanDate());

    // The shared store reads its file on a worker and shows it when read.
    rig.seed({group});
    // The first store is gone before another one opens the same directory.
    rig.store.reset();
    DuplicateScanStore::Options options;
    options.directory = rig.folder.path();
    options.loadInBackground = true;
    DuplicateScanStore background(options);
    // The load finishes through the event loop, so the groups are waited for and not expected
    // right after construction.
    EXPECT_TRUE(QTest::qWaitFor([&] { return background.duplicateGroups().size() == 1; }, 20000));
    EXPECT_TRUE(background.lastScanDate());
}

TEST(DuplicateScanStore, ScanRunsGatesAndKeepsOldResultsOnFailureOrCancel) {
    std::atomic<int> lookAlikeInputs{-1};
    ScanStoreRig rig(pairMatcher(&lookAlikeInputs));
    rig.matcherCopy = pairMatcher(&lookAlikeInputs);
    std::vector<DuplicateItem> items;
    // The sizes run from 100 to 300 without a repeat, so none of these files form an exact group.
    // The two 5-byte files added next make the one group expected.
    for (int i = 0; i < 201; ++i) items.push_back(scanItem(i + 1, QString("/pics/%1.%2").arg(i).arg(i == 0 ? "JPG" : "png"), 100 + i));
    items.push_back(scanItem(500, "/docs/a.gif", 5));
    items.push_back(scanItem(501, "/docs/b.txt", 5));

    FakeSource source;
    source.answer = items;
    bool done = false;
    rig.store->startScan(source.source(), false, [&] { done = true; });
    // The source has already replied inside startScan, yet the scan is still running, since
    // matching has not been reported back.
    EXPECT_TRUE(rig.store->isScanning());
    // A second start while one runs is ignored.
    bool secondDone = false;
    rig.store->startScan(source.source(), false, [&] { secondDone = true; });
    // The ignored start still calls its completion at once, so its caller is not left waiting. The
    // source is not asked again.
    EXPECT_TRUE(secondDone);
    EXPECT_EQ(source.calls, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
    EXPECT_FALSE(rig.store->isScanning());
    EXPECT_EQ(rig.store->scannedFilesCount(), 203);
    EXPECT_EQ(rig.store->visualImageCount(), 201);
    // 201 pictures are counted but 200 files reach the look-alike matcher, so the shown count and
    // the compared count are separate numbers.
    EXPECT_EQ(lookAlikeInputs.load(), 200);
    EXPECT_EQ(rig.store->scanProgressText(), "Comparing 203 files...");
    ASSERT_EQ(rig.store->duplicateGroups().size(), 1u);
    EXPECT_EQ(rig.store->duplicateGroups()[0].id, "exact-5");
    EXPECT_EQ(rig.store->lastScanDate(), rig.clock);
    EXPECT_FALSE(rig.cacheText().isEmpty());

    // A failure keeps the old result and does not rewrite the cache.
    rig.store->flushSaves();
    // The file is deleted so that any rewrite by the failed scan would show up.
    QFile::remove(rig.store->cachePath());
    FakeSource failing;
    failing.answer = DuplicateScanStore::SourceFailure::queryFailed;
    done = false;
    // Moving the clock makes a wrongly renewed scan date visible; the date has to stay 1000
    // seconds back.
    rig.clock += 1000;
    rig.store->startScan(failing.source(), false, [&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
    EXPECT_TRUE(rig.store->scanFailed());
    EXPECT_EQ(rig.store->duplicateGroups().size(), 1u);
    EXPECT_EQ(rig.store->lastScanDate(), rig.clock - 1000);
    EXPECT_TRUE(rig.cacheText().isEmpty());

    // A cancel while the engine is still reading keeps the old groups.
    FakeSource slow;
    // This source has no answer set, so the scan stays in its reading phase until it is cancelled.
    done = false;
    rig.store->startScan(slow.source(), false, [&] { done = true; });
    // The failure of the scan before is cleared as soon as a new one starts.
    EXPECT_FALSE(rig.store->scanFailed());
    rig.store->cancelScan();
    EXPECT_FALSE(rig.store->isScanning());
    // Cancelling calls the completion right away, without waiting for the source.
    EXPECT_TRUE(done);
    // The reply arrives after the cancel. Its two 3-byte files would form "exact-3", so a late
    // result that was taken over would replace "exact-5".
    slow.pending(std::vector<DuplicateItem>{scanItem(1, "/n/1", 3), scanItem(2, "/n/2", 3)});
    // Gives a result wrongly accepted time to come through the event loop before the check.
    QTest::qWait(100);
    EXPECT_EQ(rig.store->duplicateGroups()[0].id, "exact-5");

    // A scheduled scan runs only on mains power, at nominal heat, without
    // power saving; a user scan ignores the gate.
    struct Gate {
        const char* name;
        PowerReadings readings;
        bool runs;
    };
    // Each of the first three rows trips a single condition. The last has no readings at all, and
    // an unknown state does not hold a scan back.
    const std::vector<Gate> gates = {
        {"battery", {true, {}, {}}, false},
        {"warm", {false, {}, ThermalState::fair}, false},
        {"power saver", {false, QString("power-saver"), {}}, false},
        {"unknown readings", {}, true},
    };
    for (const Gate& gate : gates) {
        // Declared before the rig whose store points to it, so it is still there when that store
        // is destroyed.
        PowerState power([&] { return gate.readings; });
        ScanStoreRig gated(pairMatcher());
        DuplicateScanStore::Options options;
        FakeSource engine;
        engine.answer = std::vector<DuplicateItem>{};
        // The store reads the process's power state unless given one.
        gated.store.reset();
        options.directory = gated.folder.path();
        options.power = &power;
        options.matcher = pairMatcher();
        gated.store = std::make_unique<DuplicateScanStore>(options);
        bool finished = false;
        gated.store->startScan(engine.source(), true, [&] { finished = true; });
        // A scan that is held back does not even ask the source for files.
        EXPECT_EQ(engine.calls, gate.runs ? 1 : 0) << gate.name;
        // The completion is called for a held-back scan too, so a caller can rely on it either
        // way.
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 20000)) << gate.name;
        if (!gate.runs) {
            finished = false;
            gated.store->startScan(engine.source(), false, [&] { finished = true; });
            EXPECT_EQ(engine.calls, 1) << gate.name << ": a user scan runs";
            ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 20000));
        }
    }
}

TEST(DuplicateScanStore, DismissedGroupsStayHiddenUntilUndone) {
    ScanStoreRig rig(pairMatcher());
    rig.matcherCopy = pairMatcher();
    FakeSource source;
    // The sizes pair the files into "exact-7" and "exact-9".
    source.answer = std::vector<DuplicateItem>{scanItem(1, "/d/IMG_1.jpg", 7, 1), scanItem(2, "/d/IMG_2.jpg", 7, 2),
                                               scanItem(3, "/e/x", 9, 1), scanItem(4, "/e/y", 9, 2)};
    auto scan = [&] {
        bool done = false;
        rig.store->startScan(source.source(), false, [&] { done = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
    };
    scan();
    ASSERT_EQ(rig.store->duplicateGroups().size(), 2u);
    // A copy, because dismissing removes the group from the list it is read from.
    const DuplicateGroup first = rig.store->duplicateGroups()[0];
    rig.store->dismissGroup(first);
    ASSERT_EQ(rig.store->undoStack().size(), 1u);
    EXPECT_EQ(rig.store->undoStack()[0].description, "Kept all copies in IMG_1.jpg");
    EXPECT_EQ(rig.store->undoStack()[0].dismissedKey, DuplicateScanStore::signature(first));
    // The engine reports the same four files again, so "exact-7" is found a second time and is
    // hidden by its stored signature.
    scan();
    ASSERT_EQ(rig.store->duplicateGroups().size(), 1u);
    EXPECT_EQ(rig.store->duplicateGroups()[0].id, "exact-9");

    const DuplicateUndoAction action = rig.store->undoStack()[0];
    // Undo hands back the snapshot together with the dismissed key. Were the key left behind, the
    // group would return now and vanish at the next scan.
    rig.store->applyRestoredSnapshots(action.snapshotGroups, {}, action.dismissedKey, false);
    EXPECT_TRUE(rig.store->ignoredGroupKeys().empty());
    ASSERT_EQ(rig.store->duplicateGroups().size(), 2u);

    ScanStoreRig empty;
    // A group without files has no name to show, so the description falls back to a general word.
    empty.store->dismissGroup(exactGroup("none", {}));
    EXPECT_EQ(empty.store->undoStack()[0].description, "Kept all copies in group");
}

TEST(DuplicateScanStore, PruningAndBatchRemovalRepairKeepers) {
    ScanStoreRig rig;
    const DuplicateGroup three = exactGroup("three", {scanItem(1, "/t/1", 10, 1), scanItem(2, "/t/2", 10, 2), scanItem(3, "/t/3", 10, 3)});
    const DuplicateGroup kept = exactGroup("kept", {scanItem(4, "/k/4"), scanItem(5, "/k/5"), scanItem(6, "/k/6")});
    rig.seed({three, kept});
    // File 3 is not the one the oldest-copy rule would pick, so losing it later shows whether the
    // choice is repaired.
    rig.store->setCustomKeeper("three", 3);
    rig.store->toggleKeeper(5, kept);  // kept {4, 5}
    ASSERT_EQ(rig.store->multiKeepers().at("kept"), (std::set<std::int64_t>{4, 5}));

    // Nothing missing: no assignment, no save.
    rig.store->flushSaves();
    QFile::remove(rig.store->cachePath());
    QSignalSpy groups(rig.store.get(), &DuplicateScanStore::duplicateGroupsChanged);
    bool done = false;
    rig.store->pruneMissingFilesOnDisk([&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
    // A prune that finds nothing gone must not notify, or views would rebuild for no change.
    EXPECT_EQ(groups.count(), 0);
    EXPECT_TRUE(rig.cacheText().isEmpty());

    // The custom keeper and the unkept copy of "kept" go.
    {
        // The lock is released before the prune starts, since the store's check for a file takes
        // the same lock.
        std::lock_guard lock(rig.missingLock);
        rig.missing = {"/t/3", "/k/6"};
    }
    done = false;
    rig.store->pruneMissingFilesOnDisk([&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
    // "kept" still has files 4 and 5, but both are keepers, so nothing is left to decide and the
    // group goes.
    ASSERT_EQ(rig.store->duplicateGroups().size(), 1u);
    // A reference into the store's list, good until the next change to the groups. The checks on
    // it end before the batch removal below.
    const DuplicateGroup& left = rig.store->duplicateGroups()[0];
    EXPECT_EQ(left.id, "three");
    EXPECT_EQ(left.files.size(), 2u);
    EXPECT_FALSE(rig.store->customKeepers().count("three")) << "the gone keeper is forgotten";
    // With the choice of file 3 gone, the oldest of the remaining files, 1, takes over.
    EXPECT_EQ(rig.store->activeKeeper(left)->id, 1);
    // The keeper choices go together with the group, so none is left under an id that no longer
    // exists.
    EXPECT_FALSE(rig.store->customKeepers().count("kept"));
    EXPECT_FALSE(rig.store->multiKeepers().count("kept"));
    EXPECT_FALSE(rig.cacheText().isEmpty());

    // Batch removal: an empty map changes nothing; leaving one file drops the
    // group; trashing the one unkept copy of four with three kept drops it.
    rig.store->removeBatchFiles({});
    EXPECT_EQ(rig.store->duplicateGroups().size(), 1u);
    // Removing file 2 leaves file 1 alone, and one file is not a group. The unknown id "nothing"
    // is passed over.
    rig.store->removeBatchFiles({{"three", {2}}, {"nothing", {1}}});
    EXPECT_TRUE(rig.store->duplicateGroups().empty());

    const DuplicateGroup four = exactGroup("four", {scanItem(11, "/f/1"), scanItem(12, "/f/2"), scanItem(13, "/f/3"), scanItem(14, "/f/4")});
    rig.store->setDuplicateGroups({four});
    // The dates are all equal and file 11 is kept by default, so the two toggles make {11, 12, 13}
    // and leave 14 as the one copy to trash.
    rig.store->toggleKeeper(12, four);
    rig.store->toggleKeeper(13, four);
    ASSERT_EQ(rig.store->filesToTrash(four).size(), 1u);
    rig.store->removeBatchFiles({{"four", {14}}});
    EXPECT_TRUE(rig.store->duplicateGroups().empty());
    EXPECT_FALSE(rig.store->multiKeepers().count("four"));
}

TEST(DuplicateScanStore, RestoreRebuildsGroupsAndSorts) {
    ScanStoreRig rig;
    const DuplicateGroup small = exactGroup("small", {scanItem(1, "/s/1", 10), scanItem(2, "/s/2", 10)});
    const DuplicateGroup large = exactGroup("large", {scanItem(3, "/l/1", 30), scanItem(4, "/l/2", 30)});
    const DuplicateGroup alike{"alike", DuplicateGroup::MatchKind::perceptual, 0.9,
                               {scanItem(5, "/p/1.jpg", 99), scanItem(6, "/p/2.jpg", 99)}, std::nullopt};
    rig.seed({alike, small});
    // The large group comes back, restored path included, and sorts first.
    rig.store->applyRestoredSnapshots({large}, {{4, "/l/2 (Restored).txt"}}, std::nullopt, true);
    // "large" with 30 bytes a file comes before "small" with 10, and the look-alike group is last
    // although its files, at 99 bytes, are the biggest.
    ASSERT_EQ(rig.store->duplicateGroups().size(), 3u);
    EXPECT_EQ(rig.store->duplicateGroups()[0].id, "large");
    // The map goes from file id to the path the file was restored to. Without it the group would
    // point to the old name.
    EXPECT_EQ(rig.store->duplicateGroups()[0].files[1].path, "/l/2 (Restored).txt");
    EXPECT_EQ(rig.store->duplicateGroups()[1].id, "small");
    EXPECT_EQ(rig.store->duplicateGroups()[2].id, "alike");

    // A three-file snapshot with one missing file comes back with two; a
    // two-file one with a missing file is skipped.
    {
        std::lock_guard lock(rig.missingLock);
        rig.missing = {"/m/3", "/n/2"};
    }
    const DuplicateGroup many = exactGroup("many", {scanItem(7, "/m/1"), scanItem(8, "/m/2"), scanItem(9, "/m/3")});
    const DuplicateGroup pair = exactGroup("pair", {scanItem(10, "/n/1"), scanItem(11, "/n/2")});
    rig.store->applyRestoredSnapshots({many, pair}, {}, std::nullopt, true);
    const auto& groups = rig.store->duplicateGroups();
    const auto found = std::find_if(groups.begin(), groups.end(), [](const DuplicateGroup& g) { return g.id == "many"; });
    ASSERT_NE(found, groups.end());
    // The file that is gone from disk is left out, and two copies still make a group. "pair" would
    // be left with one, so it does not come back.
    EXPECT_EQ(found->files.size(), 2u);
    EXPECT_EQ(std::count_if(groups.begin(), groups.end(), [](const DuplicateGroup& g) { return g.id == "pair"; }), 0);

    // A snapshot of a group that still exists with fewer files replaces it.
    rig.store->removeBatchFiles({{"many", {8}}});
    // The list holds "small" with two files and the snapshot has three. The fuller version takes
    // its place, and no second group of the same id is expected.
    rig.store->applyRestoredSnapshots({exactGroup("small", {scanItem(1, "/s/1", 10), scanItem(2, "/s/2", 10), scanItem(20, "/s/3", 10)})},
                                      {}, std::nullopt, false);
    // Searched for again, because the changes above can move the groups and leave `found` pointing
    // at nothing valid.
    const auto smallNow = std::find_if(rig.store->duplicateGroups().begin(), rig.store->duplicateGroups().end(),
                                       [](const DuplicateGroup& g) { return g.id == "small"; });
    ASSERT_NE(smallNow, rig.store->duplicateGroups().end());
    EXPECT_EQ(smallNow->files.size(), 3u);
}

TEST(DuplicateScanScheduler, CadenceGateAndDueTime) {
    struct Cadence {
        DuplicateScanCadence cadence;
        std::optional<DuplicateScanScheduler::Activity> activity;
    };
    // The second number is a fifth of the interval, for example 86400 / 5 = 17280. Off has no
    // activity, which differs from one with a zero interval.
    const std::vector<Cadence> cadences = {
        {DuplicateScanCadence::off, std::nullopt},
        {DuplicateScanCadence::daily, DuplicateScanScheduler::Activity{86400, 17280}},
        {DuplicateScanCadence::threeDays, DuplicateScanScheduler::Activity{259200, 51840}},
        {DuplicateScanCadence::weekly, DuplicateScanScheduler::Activity{604800, 120960}},
    };
    for (const Cadence& c : cadences) EXPECT_EQ(DuplicateScanScheduler::activityFor(c.cadence), c.activity);

    ScanStoreRig rig(pairMatcher());
    rig.matcherCopy = pairMatcher();
    // Gives the store a scan date equal to the clock, from which the due time is counted below.
    rig.seed({});
    PowerReadings readings;
    PowerState power([&] { return readings; });
    DuplicateScanCadence cadence = DuplicateScanCadence::off;
    // Declared before the scheduler, which is given a pointer to it, and so destroyed after it.
    NotificationCenter center;
    // The cadence is passed as a function. The notification carries no value, and the scheduler
    // reads the current cadence when it arrives.
    DuplicateScanScheduler scheduler(*rig.store, {&power, [&] { return rig.clock; }, [&] { return cadence; }, &center});
    scheduler.configureScheduler();
    EXPECT_FALSE(scheduler.activity());
    // A cadence change re-creates the activity, also for the same value.
    cadence = DuplicateScanCadence::daily;
    center.post("duplicateScanCadenceChanged");
    ASSERT_TRUE(QTest::qWaitFor([&] { return scheduler.activity().has_value(); }, 30000));
    EXPECT_EQ(scheduler.activity()->interval, 86400);
    // The generation tells a re-created activity from the old one, since with an unchanged cadence
    // both look alike.
    const int generation = scheduler.generation();
    center.post("duplicateScanCadenceChanged");
    ASSERT_TRUE(QTest::qWaitFor([&] { return scheduler.generation() == generation + 1; }, 30000));

    // Due from the stored scan date: daily less a fifth.
    EXPECT_FALSE(scheduler.isDue(rig.clock + 69119));
    // 86400 - 17280 = 69120 seconds after the last scan, and this exact second already counts as
    // due.
    EXPECT_TRUE(scheduler.isDue(rig.clock + 69120));

    // Firings: no engine, battery, warm → deferred; a running scan →
    // finished without a second one; otherwise a scheduled scan.
    std::vector<DuplicateScanScheduler::FiringResult> results;
    auto record = [&](DuplicateScanScheduler::FiringResult result) { results.push_back(result); };
    // No engine has been set yet, so this firing is put off.
    scheduler.fire(record);
    FakeSource engine;
    engine.answer = std::vector<DuplicateItem>{scanItem(1, "/x/1", 4), scanItem(2, "/x/2", 4)};
    bool alive = true;
    scheduler.setEngine(engine.source(), [&] { return alive; });
    readings.onBattery = true;
    // The source is set again after each change of `readings`, so the test does not depend on when
    // PowerState would notice the change itself.
    power.setSource([&] { return readings; });
    scheduler.fire(record);
    readings.onBattery = false;
    readings.thermalState = ThermalState::serious;
    power.setSource([&] { return readings; });
    scheduler.fire(record);
    // Power and heat are back to normal, so the firing that follows can only be put off because
    // the engine is gone.
    readings.thermalState.reset();
    power.setSource([&] { return readings; });
    alive = false;
    scheduler.fire(record);
    alive = true;
    using R = DuplicateScanScheduler::FiringResult;
    // All four results are there without waiting: a firing that is put off reports back within the
    // call.
    EXPECT_EQ(results, (std::vector<R>{R::deferred, R::deferred, R::deferred, R::deferred}));
    EXPECT_EQ(engine.calls, 0);

    // It holds its reply back, so the user's scan is still running when the scheduler fires.
    FakeSource slow;
    bool userDone = false;
    rig.store->startScan(slow.source(), false, [&] { userDone = true; });
    scheduler.fire(record);
    EXPECT_EQ(results.back(), R::finished);
    EXPECT_EQ(engine.calls, 0);
    // Ends the open scan; while it ran, the next firing would again finish without asking the
    // engine.
    rig.store->cancelScan();

    results.clear();
    scheduler.fire(record);
    // This result comes once the scan has ended, so it is waited for. The clock still equals the
    // last scan date, which shows that fire() leaves the due time to its caller.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.empty(); }, 20000));
    EXPECT_EQ(results, (std::vector<R>{R::finished}));
    EXPECT_EQ(engine.calls, 1);
    EXPECT_EQ(rig.store->duplicateGroups().size(), 1u);

    cadence = DuplicateScanCadence::off;
    // Switching to off takes the existing activity away.
    scheduler.configureScheduler();
    EXPECT_FALSE(scheduler.activity());
}

// A damaged cache holds the user's dismissals and keeper choices: it is
// copied aside and reported before a scan's save replaces it, and every save
// is the owner's alone.
TEST(DuplicateScanStore, DamagedCacheIsKeptAsideAndSavesAreOwnerOnly) {
    TempFolder folder;
    // The text breaks off inside a dismissed key, so it cannot be decoded, yet still holds
    // something of the user's.
    const QByteArray damaged = R"({"lastScanDate":0,"scannedFilesCount":1,"ignoredGroupKeys":["Exact Match|/a)";
    const QString path = folder.write(DuplicateScanStore::cacheFileName, damaged);
    QStringList lines;
    DuplicateScanStore::Options options;
    options.directory = folder.path();
    options.log = [&](const QString& line) { lines << line; };
    options.matcher = pairMatcher();
    // Loading is not put in the background here, so the copy and the log line can be checked as
    // soon as the constructor returns.
    DuplicateScanStore store(options);
    EXPECT_FALSE(store.lastScanDate());

    QFile copy(path + QStringLiteral(".damaged"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << "no copy beside the damaged file";
    // The copy has to match byte for byte, since it is all that remains of the old choices once a
    // scan saves.
    EXPECT_EQ(copy.readAll(), damaged);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(path + QStringLiteral(" is damaged"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("kept as ") + copy.fileName())) << lines[0].toStdString();

    // A scan's save replaces the file, owner-only; the copy stays.
    FakeSource engine;
    engine.answer = std::vector<DuplicateItem>{scanItem(1, "/x/1", 4), scanItem(2, "/x/2", 4)};
    bool done = false;
    store.startScan(engine.source(), false, [&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
    store.flushSaves();
    // A file that cannot be opened gives empty bytes, which do not decode, so that case fails the
    // check as well.
    ASSERT_TRUE(DuplicateCacheFile::decode([&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }()));
    struct stat facts {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &facts), 0);
    // The mask removes the file type bits and leaves the permissions: read and write for the
    // owner, nothing for group and others.
    EXPECT_EQ(facts.st_mode & 0777, 0600u);
    EXPECT_TRUE(QFile::exists(copy.fileName()));
}

namespace {
// A store that reads its cache on a worker, as the shared one does, with the
// scheduler wired to it as the application wires it at launch.
struct LaunchRig {
    TempFolder folder;
    double clock = 1'800'000'000;
    PowerReadings readings;
    // Set up after `readings`, which its function reads, and before the store and the scheduler
    // that point to it.
    PowerState power{[this] { return readings; }};
    NotificationCenter center;
    FakeSource engine;
    std::unique_ptr<DuplicateScanStore> store;
    // Refers to the store, so it is declared last and destroyed first.
    std::unique_ptr<DuplicateScanScheduler> scheduler;

    // Builds the store, then the scheduler on top of it. Before a second launch the scheduler has
    // to be reset ahead of the store, because replacing the store alone would leave the old
    // scheduler with a dangling reference.
    void launch() {
        DuplicateScanStore::Options options;
        options.directory = folder.path();
        options.now = [this] { return clock; };
        options.power = &power;
        options.matcher = pairMatcher();
        options.loadInBackground = true;
        store = std::make_unique<DuplicateScanStore>(options);
        scheduler = std::make_unique<DuplicateScanScheduler>(
            *store, DuplicateScanScheduler::Options{&power, [this] { return clock; },
                                                    [] { return DuplicateScanCadence::daily; }, &center});
        // The engine is set before the scheduler is configured, so a launch check that found a
        // scan due would have one to run.
        scheduler->setEngine(engine.source(), [] { return true; });
        scheduler->configureScheduler();
    }
    // Until the load has landed and the launch check has run.
    void settle() {
        // A failed ASSERT here returns from settle() only; the test that called it carries on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return store->isLoaded(); }, 20000));
        // Runs what the finished load has queued, so a check that something did not happen is not
        // made too early.
        QCoreApplication::processEvents();
    }
};
} // namespace

TEST(DuplicateScanScheduler, LaunchKeepsTheChoicesTheCacheHolds) {
    LaunchRig rig;
    const DuplicateGroup kept = exactGroup("g", {scanItem(1, "/x/1", 4), scanItem(2, "/x/2", 4)});
    DuplicateCacheFile::Payload payload;
    payload.lastScanDate = rig.clock - 3600;
    payload.groups = {kept};
    payload.customKeepers = {{"g", 2}};
    // The key names the very pair the engine will report, so a scan that ignored it would show
    // that pair as a group.
    payload.ignoredGroupKeys = {QString("Exact Match|/y/1") + QChar(u'\0') + "/y/2"};
    rig.folder.write(DuplicateScanStore::cacheFileName, DuplicateCacheFile::encode(payload));
    rig.engine.answer = std::vector<DuplicateItem>{scanItem(5, "/y/1", 8), scanItem(6, "/y/2", 8)};

    rig.launch();
    rig.settle();
    EXPECT_EQ(rig.engine.calls, 0) << "a scan an hour after the last one is not due";
    EXPECT_EQ(rig.store->duplicateGroups(), std::vector<DuplicateGroup>{kept});
    EXPECT_EQ(rig.store->customKeepers(), (DuplicateScanStore::KeeperMap{{"g", 2}}));
    EXPECT_EQ(rig.store->ignoredGroupKeys(), payload.ignoredGroupKeys);

    // A scan asked for before the file is read waits for it, so the
    // dismissed group stays dismissed.
    rig.scheduler.reset();
    // The scheduler went first, since it refers to this store.
    rig.store.reset();
    rig.launch();
    bool done = false;
    rig.store->startScan(rig.engine.source(), false, [&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
    // The engine no longer reports the files of "g", and the pair it does report is dismissed, so
    // no groups remain. A scan run on the unread store would have shown the pair and could have
    // saved over the stored key.
    EXPECT_TRUE(rig.store->duplicateGroups().empty());
    EXPECT_EQ(rig.store->ignoredGroupKeys(), payload.ignoredGroupKeys);
}

TEST(DuplicateScanScheduler, NewUserGetsNoScanUnasked) {
    LaunchRig rig;
    rig.engine.answer = std::vector<DuplicateItem>{scanItem(1, "/x/1", 4), scanItem(2, "/x/2", 4)};
    rig.launch();
    rig.settle();
    // Asking for the check directly gives the same answer as at launch: without an earlier scan
    // date nothing is started, although the engine is ready.
    rig.scheduler->check();
    EXPECT_EQ(rig.engine.calls, 0);
    EXPECT_FALSE(rig.store->lastScanDate());
    // Launching alone does not create a cache file either.
    EXPECT_FALSE(QFile::exists(rig.store->cachePath()));
}

// A look-alike group is never marked for the Trash until the user chooses:
// every copy is kept, nothing is reclaimed, and pruning keeps the group. A
// choice (a copy marked, the best kept) marks copies as in an exact group,
// which stays marked from the start.
TEST(DuplicateScanStore, LookAlikeGroupsAreNotMarkedForTrashUntilChosen) {
    ScanStoreRig rig;
    const DuplicateGroup alike{"perceptual-5", DuplicateGroup::MatchKind::perceptual, 0.97,
                               {scanItem(5, "/p/5.png", 100, 0, 20, 20), scanItem(6, "/p/6.png", 90, 0, 20, 20),
                                scanItem(7, "/p/7.png", 80, 0, 10, 10)},
                               std::nullopt};
    const DuplicateGroup exact = exactGroup("exact-1", {scanItem(1, "/e/1", 10, 1), scanItem(2, "/e/2", 10, 2)});
    rig.seed({alike, exact});
    // Taken after seed(), which replaces the store; a reference from before would dangle.
    DuplicateScanStore& store = *rig.store;
    EXPECT_EQ(store.keepers(alike), (std::set<std::int64_t>{5, 6, 7}));
    EXPECT_TRUE(store.filesToTrash(alike).empty());
    EXPECT_EQ(store.reclaimable(alike), 0);
    EXPECT_EQ(store.trashTotals(alike).count, 0);
    // The exact group beside it has no choice stored either, yet its newer copy is marked.
    EXPECT_EQ(store.filesToTrash(exact).size(), 1u);

    // A file of the group leaves the disk: the rest stays a group, unmarked.
    {
        std::lock_guard lock(rig.missingLock);
        rig.missing = {"/p/7.png"};
    }
    bool pruned = false;
    store.pruneMissingFilesOnDisk([&] { pruned = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return pruned; }, 60'000));
    ASSERT_EQ(store.duplicateGroups().size(), 2u);
    const auto kept = std::find_if(store.duplicateGroups().begin(), store.duplicateGroups().end(),
                                   [](const DuplicateGroup& g) { return g.id == "perceptual-5"; });
    ASSERT_NE(kept, store.duplicateGroups().end());
    // The two files left are both kept. An exact group in that state is dropped, but here nobody
    // has chosen yet, so the group stays.
    EXPECT_EQ(kept->files.size(), 2u);
    EXPECT_TRUE(store.filesToTrash(*kept).empty());

    // The user marks one copy, or keeps the best only.
    EXPECT_TRUE(store.toggleKeeper(6, alike));
    // The starting set was all three files, so the toggle takes 6 out and marks that copy alone.
    // Starting from a single best keeper, it would have added 6 instead.
    EXPECT_EQ(store.filesToTrash(alike).size(), 1u);
    EXPECT_EQ(store.filesToTrash(alike).front().id, 6);
    store.resetToBestSingleKeeper(alike);
    // Files 5 and 6 tie at 400 pixels, and 100 bytes beat 90. The other two are now marked, which
    // gives 90 + 80 = 170 bytes.
    EXPECT_EQ(store.keepers(alike), (std::set<std::int64_t>{5}));
    EXPECT_EQ(store.reclaimable(alike), 170);
}
