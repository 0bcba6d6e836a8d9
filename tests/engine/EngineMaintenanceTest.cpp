// The orderly stop before a data reset and the removal of the index's own
// files, the duplicate candidates, old screenshots, and the engine's own
// index writes.
#include "EngineHarness.h"

#include "Platform/FileSystem.h"
#include "Platform/NotificationCenter.h"
#include "index/SafeSpecManager.h"
#include "engine/IndexWriter.h"
#include "index/IndexStore.h"
#include "index/Statement.h"
#include "search/Searcher.h"

#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Drives a real engine and real SQLite indexes in temporary folders, with a scripted helper where
// one has to run. Most tests follow one path: prepare files or rows, build the engine, make an
// asynchronous call whose callback fills a local variable, and run the event loop until it is
// filled. The results are then checked from outside, through the captured log, the folder's
// contents or a second read-only store. Stores used for preparation sit in their own scope or
// helper function, so they are closed before the engine or a truncation touches the same file.
Candidate candidate(const QString& path, qint64 size = 10) {
    Candidate c;
    c.path = path;
    c.kind = FileKind::doc;
    c.size = size;
    c.mtime = 1'700'000'000;
    return c;
}

} // namespace

TEST(DataReset, AHelperThatIgnoresStopAndSigtermIsKilledAndWaitedForBeforeTheResetEnds) {
    TempFolder folder;
    FakeHelper fake(folder.file(QStringLiteral("fake")));
    EngineHarness harness(folder.path());
    harness.settings.helperExecutable = fake.path();
    harness.settings.roots = {folder.path()};
    // With both files present for launch 1, neither the command nor SIGTERM ends the script, which
    // leaves only SIGKILL. That is signal 9, hence the exit status 137 (128 + 9) awaited further
    // down.
    fake.set(QStringLiteral("ignore-stop"), 1, "");
    fake.set(QStringLiteral("ignore-term"), 1, "");
    Engine& engine = harness.make();
    engine.start();
    // The script writes the launch count and the engine supplies the pid, so one can be there
    // before the other. Both are awaited because the next line dereferences the pid.
    ASSERT_TRUE(waitUntil([&] { return fake.launches() == 1 && engine.helperPidForTesting().has_value(); }));
    const pid_t pid = *engine.helperPidForTesting();
    bool done = false;
    engine.prepareForDataReset([&] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }, 20));
    // Nothing writes the index any more: the process is gone (reaped).
    EXPECT_NE(::kill(pid, 0), 0);
    EXPECT_TRUE(harness.logged(QStringLiteral("indexer: still running after stop and SIGTERM; killing it")));
    // Asserted, not merely expected, because back() on an empty vector is undefined.
    ASSERT_FALSE(harness.posts().empty());
    const EngineStatus last = harness.posts().back();
    EXPECT_TRUE(last.paused);
    EXPECT_EQ(last.activity, EngineStatus::Activity::idle());
    EXPECT_EQ(last.encoder, EngineStatus::Encoder::stopped);
    EXPECT_EQ(last.files, 0);
    EXPECT_FALSE(last.waitingForModel);
    // The forced exit is neither counted as a crash nor restarted.
    ASSERT_TRUE(waitUntil([&] { return harness.loggedCount(QStringLiteral("indexer: exited (137)")) == 1; }));
    // The checks that follow are for things that must not happen, so work still queued after the
    // exit is drained before they look.
    engine.drainForTesting();
    EXPECT_EQ(harness.loggedCount(QStringLiteral("indexer: unexpected exit")), 0);
    EXPECT_EQ(fake.launches(), 1);
    // The script records a line before it decides whether to obey it, so an ignored stop still
    // shows up here.
    EXPECT_TRUE(fake.commands(1).contains(QStringLiteral("stop")));

    // Only the index's own files go; anything else in the folder stays.
    const QString index = harness.settings.indexDirectory;
    // The harness puts its index directory at "index" under this same folder, so these files land
    // beside the index that make() created.
    folder.write(QStringLiteral("index/indexer.log"), "x");
    folder.write(QStringLiteral("index/costs.json"), "{}");
    folder.write(QStringLiteral("index/my-notes.txt"), "keep me");
    // The copies a command-line search leaves beside the index go with it.
    folder.write(QStringLiteral("index/index.sqlite.vectors"), "v");
    folder.write(QStringLiteral("index/index.sqlite.files"), "f");
    folder.write(QStringLiteral("index/index.sqlite.tokens"), "t");
    folder.write(QStringLiteral("index/index.sqlite.names"), "n");
    engine.drainForTesting();
    EXPECT_TRUE(Engine::removeIndexFiles(index).isEmpty());
    // One name left over also proves that index.sqlite itself was removed, along with the log, the
    // costs and the four copies.
    EXPECT_EQ(QDir(index).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{QStringLiteral("my-notes.txt")});

    // Resuming starts the helper again with the folders the engine holds.
    engine.setPaused(false);
    // The ignore files were written for launch 1 only, so this second helper obeys stop and
    // SIGTERM when the harness is torn down.
    ASSERT_TRUE(waitUntil([&] { return fake.launches() == 2; }));
}

// The reset's last status reaches a callback that calls back into the
// engine on the main thread (here: the application announcing paths it
// writes, which the engine observes); nothing may hold the engine's locks
// around that call.
TEST(DataReset, TheResetStatusReachesACallbackThatReachesTheEngine) {
    TempFolder folder;
    EngineHarness harness(folder.path());
    int calls = 0;
    std::unique_ptr<Engine> engine;
    // Built directly because make() installs a callback that only records. The statuses of this
    // engine therefore go to the lambda and not to harness.posts(), while log lines still reach
    // the harness through its host.
    engine = std::make_unique<Engine>(
        harness.settings, std::nullopt, std::nullopt,
        [&](const EngineStatus&) {
            ++calls;
            // Posted from inside the status callback, so the engine is entered again while its own
            // call is still on the way. A lock held around the callback could show up as a hang
            // here and not as a failed expectation.
            NotificationCenter::defaultCenter().post(
                SafeSpecManager::safeSpecDidSuppressPaths,
                {{SafeSpecManager::suppressedPathsUserInfoKey, QStringList{folder.file(QStringLiteral("x"))}},
                 {SafeSpecManager::suppressionDeadlineUserInfoKey, 1.0}});
        },
        harness.host);
    bool done = false;
    engine->prepareForDataReset([&] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }, 20));
    EXPECT_GE(calls, 1);
    // Destroyed by hand while everything its callbacks capture is still alive; done is declared
    // after the engine and would otherwise go out of scope before it.
    engine.reset();
}

TEST(DataReset, WithNoHelperTheResetGoesOnAtOnceAndAnEmptyIndexFolderIsRemoved) {
    TempFolder folder;
    EngineHarness harness(folder.path());
    // The engine is never started, so there is no helper to stop, but make() has created an empty
    // index for the removal to work on.
    Engine& engine = harness.make();
    bool done = false;
    engine.prepareForDataReset([&] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }, 5));
    EXPECT_TRUE(Engine::removeIndexFiles(harness.settings.indexDirectory).isEmpty());
    // Here the folder itself goes, since nothing foreign is left in it. In the first reset test a
    // note of the user's kept it in place.
    EXPECT_FALSE(QFileInfo::exists(harness.settings.indexDirectory));
}

TEST(EngineMaintenance, DuplicateCandidatesNeedAnIndexAndSkipEmptyFiles) {
    TempFolder folder;
    EngineHarness harness(folder.path());
    // The last argument stops make() from creating an index, so the first question meets a folder
    // without one.
    Engine& engine = harness.make(std::nullopt, std::nullopt, false);
    // The outer optional tells "not answered yet" apart from both possible answers, a list or a
    // failure.
    std::optional<std::variant<std::vector<DuplicateItem>, Engine::SearchFailure>> answer;
    engine.allIndexedDuplicateItems([&](auto result) { answer = std::move(result); });
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    ASSERT_TRUE(std::holds_alternative<Engine::SearchFailure>(*answer));
    EXPECT_EQ(std::get<Engine::SearchFailure>(*answer), Engine::SearchFailure::indexUnavailable);
    // A missing index is an ordinary answer and must not leave a line in the log.
    EXPECT_TRUE(harness.logLines().isEmpty());

    {
        IndexStore store(harness.settings.indexDirectory, IndexStore::mainFile);
        store.insert(candidate(QStringLiteral("/x/full.txt"), 10));
        store.insert(candidate(QStringLiteral("/x/empty.txt"), 0));
    }
    // Cleared so that the next wait can't be satisfied by the first answer. The same engine is
    // asked again and has to notice the index that has appeared since.
    answer.reset();
    engine.allIndexedDuplicateItems([&](auto result) { answer = std::move(result); });
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    ASSERT_TRUE(std::holds_alternative<std::vector<DuplicateItem>>(*answer));
    const auto& items = std::get<std::vector<DuplicateItem>>(*answer);
    // Of the two rows, the one of 10 bytes is returned and the one of 0 bytes is left out.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].path, QStringLiteral("/x/full.txt"));
}

TEST(IndexWrites, RemovalsAndMovesAreWholeAndWaitForAWriterThatHoldsTheIndex) {
    TempFolder folder;
    const QString index = folder.file(QStringLiteral("index"));
    {
        IndexStore store(index, IndexStore::mainFile);
        store.insert(candidate(QStringLiteral("/a/one.txt")));
        store.insert(candidate(QStringLiteral("/a/sub/two.txt")));
        store.insert(candidate(QStringLiteral("/b/three.txt")));
    }
    IndexWriter writer(index, IndexStore::mainFile);
    // Another connection holds the write lock for a moment (as the helper does).
    auto other = Database::open(index + QStringLiteral("/index.sqlite"));
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first write. It
    // runs before the thread starts, so the lock is held before remove() is called.
    other->execute(QStringLiteral("BEGIN IMMEDIATE"));
    // Commits after 300 ms while the main thread is inside remove(), which has to wait for the
    // lock and not fail as busy. The main thread leaves this connection alone from here on, so the
    // two never use it together.
    std::thread release([&] {
        QThread::msleep(300);
        other->execute(QStringLiteral("COMMIT"));
    });
    const IndexWriter::Outcome removed = writer.remove({QStringLiteral("/a")});
    // Joined before any check, because destroying a thread that is still joinable ends the
    // program.
    release.join();
    EXPECT_FALSE(removed.error.has_value()) << removed.error.value_or(QString()).toStdString();
    // Removing a folder takes everything below it: /a/one.txt and /a/sub/two.txt make 2, and
    // /b/three.txt stays for the move.
    EXPECT_EQ(removed.changed, 2);
    const IndexWriter::Outcome moved = writer.move(QStringLiteral("/b"), QStringLiteral("/c"));
    EXPECT_EQ(moved.changed, 1);
    IndexStore check(index, IndexStore::mainFile, Database::Access::readOnly);
    QStringList paths;
    check.db().query(QStringLiteral("SELECT path FROM files ORDER BY path"), {},
                     [&](Statement& s) { paths << s.text(0).value_or(QString()); });
    EXPECT_EQ(paths, QStringList{QStringLiteral("/c/three.txt")});

    // A write that cannot happen says why; nothing is dropped silently.
    IndexWriter nowhere(folder.file(QStringLiteral("absent")), IndexStore::mainFile);
    EXPECT_TRUE(nowhere.remove({QStringLiteral("/x")}).error.has_value());
}

TEST(IndexWrites, OnlyAFileThatIsReallyGoneCountsAsMissing) {
    TempFolder folder;
    folder.write(QStringLiteral("here.txt"), "x");
    EXPECT_FALSE(FileSystem::isDefinitelyMissing(folder.file(QStringLiteral("here.txt"))));
    // The folder exists and the name does not, so the system reports "no such file", the one
    // failure among these cases that counts as missing.
    EXPECT_TRUE(FileSystem::isDefinitelyMissing(folder.file(QStringLiteral("gone.txt"))));
    // A path whose folder is a file fails with "not a folder", not "no such file".
    EXPECT_FALSE(FileSystem::isDefinitelyMissing(folder.file(QStringLiteral("here.txt/inner"))));
}

TEST(IndexWrites, ASearchHitWhoseFileWasDeletedIsDroppedAndPrunedFromTheIndex) {
    TempFolder folder;
    EngineHarness harness(folder.path());
    const QString kept = folder.write(QStringLiteral("docs/kept notes.txt"), "x");
    const QString gone = folder.file(QStringLiteral("docs/gone notes.txt"));
    harness.settings.roots = {folder.file(QStringLiteral("docs"))};
    harness.settings.helperExecutable = QStringLiteral("/nonexistent");
    {
        IndexStore store(harness.settings.indexDirectory, IndexStore::mainFile);
        // Both paths get a finished row, but only the kept file was written to disk. The search
        // can therefore find two names and must check them against the file system.
        for (const QString& path : {kept, gone}) {
            const std::int64_t id = store.insert(candidate(path));
            store.finish(id, QStringLiteral("done"), std::nullopt, {});
        }
    }
    // No index is asked for, since the block above has already made and filled it.
    Engine& engine = harness.make(std::nullopt, std::nullopt, false);
    std::optional<Engine::SearchResult> result;
    engine.searchResult(QStringLiteral("notes"), std::nullopt, false, std::nullopt, std::nullopt, 10, false, false, {},
                        [&](Engine::SearchResult r) { result = std::move(r); });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    ASSERT_TRUE(std::holds_alternative<std::vector<SearchHit>>(*result));
    const auto& hits = std::get<std::vector<SearchHit>>(*result);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].path, kept);
    // The hit is dropped from the answer, but its row may be deleted later, so the engine is
    // drained before the rows are counted: two were inserted and one must remain.
    engine.drainForTesting();
    IndexStore check(harness.settings.indexDirectory, IndexStore::mainFile, Database::Access::readOnly);
    int rows = 0;
    check.db().query(QStringLiteral("SELECT COUNT(*) FROM files"), {}, [&](Statement& s) { rows = int(s.int64(0)); });
    EXPECT_EQ(rows, 1);
}

// Old screenshots come from the index and from the screenshot folders; before
// any index exists the folders still answer, and a file both know is
// described by the index's record.
TEST(EngineMaintenance, OldScreenshotsFromTheFoldersWithOrWithoutAnIndex) {
    TempFolder folder;
    EngineHarness harness(folder.path());
    const QString shots = folder.file(QStringLiteral("Screenshots"));
    harness.host.screenshotFolders = QStringList{shots};
    // Sets access and modification time alike, in whole seconds since 1970, so a file's age
    // doesn't depend on when the test runs.
    const auto aged = [](const QString& path, qint64 when) {
        const struct timespec times[2] = {{when, 0}, {when, 0}};
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
    };
    const QString old = folder.write(QStringLiteral("Screenshots/Screenshot old.png"), "png");
    const QString scanned = folder.write(QStringLiteral("Screenshots/Screenshot 2020.png"), "png");
    // Keeps its current modification time, far above the cutoffs used below, so it must never be
    // listed.
    folder.write(QStringLiteral("Screenshots/Screenshot new.png"), "png");
    aged(old, 1000);
    aged(scanned, 2000);
    Engine& engine = harness.make(std::nullopt, std::nullopt, false);
    // Asks for the screenshots older than the cutoff and returns them by file name; two items with
    // the same name would collapse into one. Failures are recorded with EXPECT_TRUE and
    // ADD_FAILURE because the ASSERT macros return without a value, which a lambda returning a map
    // can't do. On failure the map is empty, so the caller's size check stops the test.
    auto staleBefore = [&](double cutoff) {
        std::optional<std::variant<std::vector<StaleScreenshotItem>, Engine::SearchFailure>> result;
        engine.staleScreenshots(cutoff, [&](auto r) { result = std::move(r); });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        std::map<QString, StaleScreenshotItem> byName;
        if (result && std::holds_alternative<std::vector<StaleScreenshotItem>>(*result))
            for (const StaleScreenshotItem& item : std::get<std::vector<StaleScreenshotItem>>(*result)) byName[item.name()] = item;
        else ADD_FAILURE() << "no list of screenshots";
        return byName;
    };
    auto items = staleBefore(5000);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items.at(QStringLiteral("Screenshot old.png")).path, old);
    EXPECT_FALSE(items.at(QStringLiteral("Screenshot old.png")).safetyVerified);

    {
        IndexStore store(harness.settings.indexDirectory, IndexStore::mainFile);
        // The 3 and the 1000 agree with the file on disk: "png" is three bytes long and aged() set
        // its time to 1000.
        const std::int64_t id = store.insert(Candidate{old, FileKind::screenshot, 3, 1000, 0, 0});
        store.addSegment(id, SegmentKind::ocr, Modality::text, std::nullopt, std::nullopt, std::nullopt,
                         QStringLiteral("Invoice number 7"), std::nullopt);
        store.finish(id, QStringLiteral("done"), std::nullopt, {{QStringLiteral("width"), QStringLiteral("1280")}});
    }
    items = staleBefore(5000);
    // Still two: the file known to both the index and the folder is listed once, now with the text
    // and width from its record.
    ASSERT_EQ(items.size(), 2u);
    const StaleScreenshotItem& indexed = items.at(QStringLiteral("Screenshot old.png"));
    EXPECT_TRUE(indexed.safetyVerified);
    EXPECT_TRUE(indexed.hasFinancialText);
    EXPECT_EQ(indexed.width, 1280);
    EXPECT_FALSE(items.at(QStringLiteral("Screenshot 2020.png")).safetyVerified);
    // Between the two set times: 1000 lies before 1500 and is listed, 2000 does not.
    EXPECT_EQ(staleBefore(1500).size(), 1u);
}

namespace {

// An index of one file, written whole and closed (no journal beside it).
void writeIndexOfOneFile(const QString& directory) {
    IndexStore store(directory, IndexStore::mainFile);
    store.insert(candidate(QStringLiteral("/docs/harbour.txt")));
}

// A file that can't be opened reads as empty, just like an empty one.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(DamagedIndex, SQLiteSaysWhichIndexFilesAreDamaged) {
    TempFolder folder;
    const QString healthy = folder.file(QStringLiteral("healthy"));
    writeIndexOfOneFile(healthy);
    const QString truncated = folder.file(QStringLiteral("truncated"));
    writeIndexOfOneFile(truncated);
    ASSERT_EQ(::truncate(QFile::encodeName(truncated + QStringLiteral("/index.sqlite")).constData(), 3000), 0);
    // 8192 bytes of x lack the header every SQLite database starts with, a different kind of
    // damage from the index cut short above.
    folder.write(QStringLiteral("garbage/index.sqlite"), QByteArray(8192, 'x'));
    // A folder in the file's place can't be opened as a database either, yet holds no damaged
    // data. Like a missing file, it must give false.
    QDir().mkpath(folder.file(QStringLiteral("folder/index.sqlite")));
    const std::vector<std::pair<QString, bool>> cases{
        {healthy, false}, {truncated, true}, {folder.file(QStringLiteral("garbage")), true},
        {folder.file(QStringLiteral("folder")), false}, {folder.file(QStringLiteral("absent")), false}};
    for (const auto& [directory, damaged] : cases)
        EXPECT_EQ(Engine::isDamagedIndexFile(directory + QStringLiteral("/index.sqlite")), damaged) << directory.toStdString();
}

// The damaged file is kept beside the new index under a new name, byte for
// byte, and the helper then reads the folders into a new, empty index.
TEST(DamagedIndex, TheRebuildKeepsTheDamagedFileAsideAndStartsAFreshIndex) {
    TempFolder folder;
    FakeHelper fake(folder.file(QStringLiteral("fake")));
    EngineHarness harness(folder.path());
    harness.settings.helperExecutable = fake.path();
    harness.settings.roots = {folder.file(QStringLiteral("docs"))};
    QDir().mkpath(folder.file(QStringLiteral("docs")));
    const QString index = harness.settings.indexDirectory;
    writeIndexOfOneFile(index);
    const QString main = index + QStringLiteral("/index.sqlite");
    ASSERT_EQ(::truncate(QFile::encodeName(main).constData(), 3000), 0);
    // Taken before the engine is built, so the later comparison shows whether opening, failing or
    // setting aside changed a byte.
    const QByteArray damagedBytes = bytesOf(main);
    // make() must not create an index here, as that would open the damaged file before the engine
    // does.
    Engine& engine = harness.make(std::nullopt, std::nullopt, false);
    engine.start();
    ASSERT_TRUE(waitUntil([&] { return engine.statusNow().activity.is(EngineStatus::Activity::Case::failed); }));
    EXPECT_TRUE(engine.statusNow().indexDamaged);
    // The engine fails before launching anything, so no helper gets to work on a damaged index.
    EXPECT_EQ(fake.launches(), 0);

    std::optional<Engine::SetAside> outcome;
    engine.rebuildDamagedIndex([&](Engine::SetAside result) { outcome = std::move(result); });
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }, 20));
    EXPECT_EQ(outcome->error, std::nullopt);
    // Only the start of the name is fixed. The rest is taken from the result, which the next check
    // uses to find the file.
    EXPECT_TRUE(outcome->keptAs.startsWith(QStringLiteral("index.sqlite.damaged-"))) << outcome->keptAs.toStdString();
    EXPECT_EQ(bytesOf(index + QLatin1Char('/') + outcome->keptAs), damagedBytes);
    // The rebuild brings the helper up by itself; start() is not called a second time.
    ASSERT_TRUE(waitUntil([&] { return fake.launches() == 1; }));
    EXPECT_FALSE(engine.statusNow().indexDamaged);
    EXPECT_FALSE(engine.statusNow().activity.is(EngineStatus::Activity::Case::failed));
    IndexStore fresh(index, IndexStore::mainFile, Database::Access::readOnly);
    // The damaged index held a row for harbour.txt. No counts at all means that nothing was
    // carried over.
    EXPECT_TRUE(fresh.counts().byKindAndState.empty());
}

// An index that can't be opened but is not damaged is never moved.
TEST(DamagedIndex, AnIndexThatIsNotDamagedIsLeftWhereItIs) {
    TempFolder folder;
    EngineHarness harness(folder.path());
    harness.settings.helperExecutable = QStringLiteral("/nonexistent");
    const QString main = harness.settings.indexDirectory + QStringLiteral("/index.sqlite");
    // Creates a folder named index.sqlite, which makes opening fail without there being a damaged
    // database.
    QDir().mkpath(main);
    Engine& engine = harness.make(std::nullopt, std::nullopt, false);
    engine.start();
    ASSERT_TRUE(waitUntil([&] { return engine.statusNow().activity.is(EngineStatus::Activity::Case::failed); }));
    EXPECT_FALSE(engine.statusNow().indexDamaged);
    std::optional<Engine::SetAside> outcome;
    engine.rebuildDamagedIndex([&](Engine::SetAside result) { outcome = std::move(result); });
    // A refusal must still call back, with an error and no new name, or the caller would wait
    // forever.
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    EXPECT_TRUE(outcome->error.has_value());
    EXPECT_TRUE(outcome->keptAs.isEmpty());
    EXPECT_TRUE(QFileInfo(main).isDir());
    EXPECT_EQ(QDir(harness.settings.indexDirectory).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).filter(QStringLiteral("damaged")),
              QStringList());
}
