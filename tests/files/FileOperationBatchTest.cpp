// The batches of the file operation service with an injected trash function
// and recording stores: the progress of every kind of batch, a later batch
// owning the progress, a cancelled batch keeping its work, undo of one batch
// by its id, the order in which each operation tells the stores, the rest of
// the application and the suppression service, the move rules (protected
// packages, letter case, clash names), and the zip tool's failures.
#include "files/FileOperationManager.h"

#include "Platform/NotificationCenter.h"
#include "Platform/Trash.h"
#include "index/SafeSpecManager.h"
#include "prefs/CoreNotifications.h"
#include "panel/PanelTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSemaphore>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Turns a callback-style call into a plain return value: start gets a callback that fills value,
// and waitFor holds the test until it is filled. If nothing arrives the expectation fails without
// ending the test and T{} comes back, so T needs a default constructor.
template <typename T> T waitOutcome(const std::function<void(std::function<void(T)>)>& start) {
    std::optional<T> value;
    start([&value](T got) { value = std::move(got); });
    EXPECT_TRUE(waitFor([&value] { return value.has_value(); }));
    return value.value_or(T{});
}

QString nameOf(const QString& path) { return QFileInfo(path).fileName(); }

// Every call the stores get, as one line each, in one list with the
// notifications and the suppressions.
struct EventLog {
    // Guards events, so add and take may be called from different threads.
    QMutex lock;
    QStringList events;
    void add(const QString& line) {
        QMutexLocker hold(&lock);
        events << line;
    }
    // Hands over the list and empties it under one lock, so the next take sees just what came
    // later. A call whose result is dropped serves as a reset.
    QStringList take() {
        QMutexLocker hold(&lock);
        return std::exchange(events, {});
    }
};

// Writes one line per call. Calls that get a whole batch log the number of moves, calls for a
// single path log its file name, so a line shows whether the service told a store once for the
// batch or once per item.
class RecordingStores : public PathKeepingStores {
public:
    explicit RecordingStores(EventLog& log) : m_log(log) {}
    void updateCollections(const MovedPaths& moves) override { m_log.add(QStringLiteral("collections %1").arg(moves.size())); }
    void updatePinned(const MovedPaths& moves) override { m_log.add(QStringLiteral("pinned %1").arg(moves.size())); }
    void updateRecents(const MovedPaths& moves) override { m_log.add(QStringLiteral("recents %1").arg(moves.size())); }
    // The destination is left out of the line: a rename from a.txt to c.txt logs "staging a.txt".
    void updateStaging(const QString& from, const QString&) override { m_log.add(QStringLiteral("staging ") + nameOf(from)); }
    void removeRecent(const QString& path) override { m_log.add(QStringLiteral("unrecent ") + nameOf(path)); }

private:
    // Not owned. The log has to outlive the service, which shares ownership of these stores.
    EventLog& m_log;
};

// Joins the service to everything it reports to, each channel ending in log or states. Members are
// destroyed in reverse order of declaration, so the observers and the service go before the gates,
// the log and the temporary folder that their callbacks use.
class FileOperationBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        isolateUserFolders();
        const QString trashFolder = temp.file(QStringLiteral("Trash"));
        files = std::make_unique<FileOperationManager>([this, trashFolder](const QString& path) {
            // A name starting with "slow" waits until the test lets it go.
            if (nameOf(path).startsWith(QLatin1String("slow"))) {
                // Announces itself before blocking, so a test that acquires entered knows the item
                // is inside the trash function. The wait for the gate must not run on the test's
                // own thread, since that is the thread that opens the gate.
                entered.release();
                gateOf(nameOf(path))->acquire();
            }
            return Trash::moveToTrash(path, trashFolder, true).trashedPath;
        });
        files->setStores(std::make_shared<RecordingStores>(log));
        // Keeps one line per signal, such as "Moving to Trash… 0/1", and "idle" when no operation
        // is active. Reading the progress inside the handler catches the steps between, which a
        // look after the batch would miss.
        QObject::connect(files.get(), &FileOperationManager::activeOperationChanged, [this] {
            const auto& progress = files->activeOperation();
            states << (progress ? QStringLiteral("%1 %2/%3").arg(progress->label).arg(progress->completed).arg(progress->total)
                                : QStringLiteral("idle"));
        });
        posted = NotificationCenter::defaultCenter().addObserver(
            CoreNotifications::didMoveOrRenameFile, [this](const QString&, const NotificationCenter::Payload& payload) {
                // Logs file names without folders: a move reads "a.txt > a.txt", a rename "a.txt >
                // c.txt".
                log.add(QStringLiteral("posted ") + nameOf(payload.value(CoreNotifications::oldPathKey).toString()) +
                        QStringLiteral(" > ") + nameOf(payload.value(CoreNotifications::newPathKey).toString()));
            });
        suppressed = NotificationCenter::defaultCenter().addObserver(
            SafeSpecManager::safeSpecDidSuppressPaths, [this](const QString&, const NotificationCenter::Payload& payload) {
                // One notification can carry several paths, and each gets its own line. The path
                // is kept relative to the temporary folder because source and target of a move
                // usually share a name and differ in the folder alone.
                for (const QString& path : payload.value(SafeSpecManager::suppressedPathsUserInfoKey).toStringList())
                    log.add(QStringLiteral("suppress ") + QDir(temp.path()).relativeFilePath(path));
            });
    }

    // Makes the gate on first request, whether the test or the trash function asks first. A
    // semaphore remembers a release, so opening the gate before the item reaches it works too. The
    // shared pointer lets the caller block after gateLock is dropped; blocking under the lock
    // would keep the test from fetching the gate to open it.
    std::shared_ptr<QSemaphore> gateOf(const QString& name) {
        QMutexLocker hold(&gateLock);
        // Looking up an unknown name inserts a null pointer, which the next line fills.
        auto& gate = gates[name];
        if (!gate) gate = std::make_shared<QSemaphore>();
        return gate;
    }

    TrashOutcome trash(const QStringList& paths) {
        return waitOutcome<TrashOutcome>([&](auto done) { files->trashItemsAsync(paths, done); });
    }
    MoveOutcome move(const QStringList& paths, const QString& folder) {
        return waitOutcome<MoveOutcome>([&](auto done) { files->moveItemsAsync(paths, folder, done); });
    }
    // A null id, the default, means the newest batch. A test of how the service answers a null id
    // therefore has to call undoTrashBatchAsync itself.
    RestoreOutcome undoTrash(const QUuid& batch = {}) {
        return waitOutcome<RestoreOutcome>([&](auto done) {
            if (batch.isNull()) files->undoLastTrashAsync(done);
            else files->undoTrashBatchAsync(batch, done);
        });
    }
    // The same choice as in undoTrash, on the stack of moves.
    RestoreOutcome undoMove(const QUuid& batch = {}) {
        return waitOutcome<RestoreOutcome>([&](auto done) {
            if (batch.isNull()) files->undoLastMoveAsync(done);
            else files->undoMoveBatchAsync(batch, done);
        });
    }
    // Writes n one-byte files, f0.txt upwards, and returns their paths in that order. The first
    // name is always f0.txt, which the label of a single move relies on.
    QStringList some(const QString& folder, int n) {
        QStringList paths;
        for (int i = 0; i < n; ++i) paths << temp.write(QStringLiteral("%1/f%2.txt").arg(folder).arg(i), "x");
        return paths;
    }

    TempFolder temp;
    EventLog log;
    QStringList states;
    // Guards gates, which the test and the trash function both look into.
    QMutex gateLock;
    QSemaphore entered;  // released as a "slow" item starts moving
    QHash<QString, std::shared_ptr<QSemaphore>> gates;
    std::unique_ptr<FileOperationManager> files;
    ObserverToken posted;
    ObserverToken suppressed;
};

// Runs each kind of batch with one and with three items, because the labels have a singular and a
// plural form, and compares the full list of progress signals.
TEST_F(FileOperationBatchTest, everyTrackedBatchShowsItsLabelAndEachItemThenGoesIdle) {
    struct Case {
        const char* what;
        int items;
        std::function<void(const QStringList&)> run;
        QString label;
    };
    auto trashing = [this](const QStringList& paths) { trash(paths); };
    // The trash is just preparation; clearing states after it leaves the signals of the undo
    // alone. movingBack does the same with a move.
    auto restoring = [this](const QStringList& paths) {
        trash(paths);
        states.clear();
        undoTrash();
    };
    // The rounds share the folder "to", so f0.txt of a later round can meet one left by an earlier
    // round and land under a free name. The label speaks of the source and is not affected.
    auto moving = [this](const QStringList& paths) { move(paths, temp.file(QStringLiteral("to"))); };
    auto movingBack = [this](const QStringList& paths) {
        move(paths, temp.file(QStringLiteral("to")));
        states.clear();
        undoMove();
    };
    const std::vector<Case> cases{
        {"trash one", 1, trashing, QStringLiteral("Moving to Trash…")},
        {"trash three", 3, trashing, QStringLiteral("Moving 3 items to Trash…")},
        {"restore one", 1, restoring, QStringLiteral("Restoring from Trash…")},
        {"restore three", 3, restoring, QStringLiteral("Restoring 3 items from Trash…")},
        {"move one", 1, moving, QStringLiteral("Moving f0.txt…")},
        {"move three", 3, moving, QStringLiteral("Moving 3 items…")},
        {"move one back", 1, movingBack, QStringLiteral("Restoring moved file…")},
        {"move three back", 3, movingBack, QStringLiteral("Restoring 3 moved files…")},
    };
    // Nothing to do: an empty answer at once, and the progress untouched.
    EXPECT_TRUE(trash({}).records.empty());
    // An empty list still has to call back, or the wait would fail.
    EXPECT_TRUE(move({}, temp.path()).records.empty());
    // Both undo stacks are still empty here, which the undo calls must answer with an empty
    // outcome.
    EXPECT_TRUE(undoTrash().restored.isEmpty());
    EXPECT_TRUE(undoMove().restored.isEmpty());
    EXPECT_TRUE(states.isEmpty());

    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder per round keeps new files apart from those that earlier rounds restored or
        // moved back.
        const QStringList paths = some(QStringLiteral("round%1").arg(round++), c.items);
        states.clear();
        c.run(paths);
        QStringList expected;
        // The count runs from 0 up to and including the number of items: one item gives 0/1 and
        // 1/1, three items give 0/3, 1/3, 2/3 and 3/3.
        for (int i = 0; i <= c.items; ++i) expected << QStringLiteral("%1 %2/%3").arg(c.label).arg(i).arg(c.items);
        expected << QStringLiteral("idle");
        // Exact equality also rules out repeated or skipped steps, and requires "idle" to be
        // reported by the time the wait for the outcome ends.
        EXPECT_EQ(states, expected);
        // Checks the table itself: the last character is the single ellipsis U+2026, not three
        // dots.
        EXPECT_TRUE(c.label.endsWith(QChar(0x2026)));
    }

}

// Uses the gates to stop two batches halfway, so that who owns the progress and what a cancel does
// can be checked at known points rather than by timing.
TEST_F(FileOperationBatchTest, aLaterBatchOwnsTheProgressAndACancelledBatchKeepsWhatItDid) {
    const QString first = temp.write(QStringLiteral("slow-first.txt"), "1");
    const QString second = temp.write(QStringLiteral("slow-second.txt"), "2");
    const QString third = temp.write(QStringLiteral("slow-third.txt"), "3");
    std::optional<TrashOutcome> early, late;
    files->trashItemsAsync({first}, [&](TrashOutcome outcome) { early = outcome; });
    files->trashItemsAsync({second, third}, [&](TrashOutcome outcome) { late = outcome; });
    // Two permits mean that both batches are running at once, each held at its gate. The limit of
    // ten seconds turns a batch that never starts into a failure instead of a hang.
    ASSERT_TRUE(entered.tryAcquire(2, 10000));  // both are inside their first item
    EXPECT_EQ(files->activeOperation()->label, QStringLiteral("Moving 2 items to Trash…"));

    // The first batch ends and leaves the second's progress alone.
    gateOf(nameOf(first))->release();
    ASSERT_TRUE(waitFor([&] { return early.has_value(); }));
    // Stops the test before the next line dereferences an empty progress.
    ASSERT_TRUE(files->activeOperation());
    EXPECT_EQ(files->activeOperation()->label, QStringLiteral("Moving 2 items to Trash…"));

    // The second is cancelled while its first item moves: that item stays
    // trashed and undoable, the other never moves.
    files->cancelActiveOperation();
    // Opened after the cancel, so the request is already in place when the item finishes. The
    // third file is "slow" as well and nobody opens its gate: a batch that went on to it would
    // never report, and the wait below would fail.
    gateOf(nameOf(second))->release();
    ASSERT_TRUE(waitFor([&] { return late.has_value(); }));
    // A cancel is reported by its own flag; items that were never tried do not count as failures.
    EXPECT_TRUE(late->cancelled);
    EXPECT_FALSE(late->failure);
    ASSERT_EQ(late->records.size(), 1u);
    EXPECT_EQ(late->records[0].originalURL, second);
    EXPECT_TRUE(QFileInfo::exists(third));
    EXPECT_FALSE(files->activeOperation());
    // One entry for the finished batch and one for the part of the cancelled batch that was done.
    EXPECT_EQ(files->undoStack().size(), 2u);
}

// Builds stacks with more than one batch and takes out an older one, to show that an id finds its
// batch below the top and leaves the others alone.
TEST_F(FileOperationBatchTest, undoByIdTakesThatBatchWhereverItIsOnItsStack) {
    const QString a = temp.write(QStringLiteral("a.txt"), "a");
    const QString b = temp.write(QStringLiteral("b.txt"), "b");
    const TrashOutcome first = trash({a});
    const TrashOutcome second = trash({b});
    ASSERT_FALSE(first.batch.isNull());
    EXPECT_NE(first.batch, second.batch);

    // The batch of b is newer and lies on top, so an undo that just took the newest would bring
    // back b instead.
    EXPECT_EQ(undoTrash(first.batch).restored, QStringList{a});
    EXPECT_FALSE(QFileInfo::exists(b));
    ASSERT_EQ(files->undoStack().size(), 1u);
    EXPECT_EQ(files->undoStack().front(), second.records);
    // Once taken, the id restores nothing; a null id neither.
    EXPECT_TRUE(undoTrash(first.batch).restored.isEmpty());
    // Goes past the undoTrash helper, which would turn the null id into "undo the last one" and
    // restore b.
    EXPECT_TRUE(waitOutcome<RestoreOutcome>([&](auto done) { files->undoTrashBatchAsync({}, done); }).restored.isEmpty());
    EXPECT_EQ(files->undoStack().size(), 1u);

    // A record that could not come back stays under its batch's id, so the
    // same toast can try again.
    const QString c = temp.write(QStringLiteral("c.txt"), "c");
    const QString d = temp.write(QStringLiteral("d.txt"), "d");
    const TrashOutcome pair = trash({c, d});
    // With its trashed file gone, d cannot be restored, while c still can.
    QFile::remove(pair.records[1].trashedURL);
    const RestoreOutcome partly = undoTrash(pair.batch);
    EXPECT_EQ(partly.restored, QStringList{c});
    // The fields are the items that succeeded, the items that failed, and a flag that is true for
    // a restore and false for a trash: here c came back and d did not.
    EXPECT_EQ(partly.failure, (BatchFailure{1, 1, true}));
    // The id now holds d alone, so the second try counts 0 restored and 1 failed; c is not tried
    // again.
    EXPECT_EQ(undoTrash(pair.batch).failure, (BatchFailure{0, 1, true}));

    // Moves the same way.
    const QString x = temp.write(QStringLiteral("in/x.txt"), "x");
    const QString y = temp.write(QStringLiteral("in/y.txt"), "y");
    const MoveOutcome toOne = move({x}, temp.file(QStringLiteral("one")));
    const MoveOutcome toTwo = move({y}, temp.file(QStringLiteral("two")));
    // Takes the older of two moves, as above; y, from the newer one, has to stay in its new
    // folder.
    EXPECT_EQ(undoMove(toOne.batch).restored, QStringList{x});
    EXPECT_TRUE(QFileInfo::exists(temp.file(QStringLiteral("two/y.txt"))));
    ASSERT_EQ(files->moveUndoStack().size(), 1u);
    EXPECT_EQ(files->moveUndoStack().front(), toTwo.records);
}

// Compares the merged log of stores, notifications and suppressions as one sequence, so a change
// of order between two channels fails just as a missing call does.
TEST_F(FileOperationBatchTest, eachOperationTellsTheStoresTheApplicationAndTheSuppressionInItsOrder) {
    const QString a = temp.write(QStringLiteral("in/a.txt"), "a");
    const QString b = temp.write(QStringLiteral("in/b.txt"), "b");
    struct Case {
        const char* what;
        std::function<void()> run;
        QStringList events;
    };
    // The cases build on each other and must keep this order: the restore needs the trash before
    // it, the move needs both files back in "in", the move back needs the move, and the rename
    // needs a.txt home again.
    const std::vector<Case> cases{
        {"a trash only leaves the recent files", [&] { trash({a, b}); }, {"unrecent a.txt", "unrecent b.txt"}},
        {"a restore suppresses where it writes and only posts",
         [&] { undoTrash(); },
         {"suppress in/a.txt", "suppress in/b.txt", "posted a.txt > a.txt", "posted b.txt > b.txt"}},
        {"a move suppresses target then source, posts each, then the stores in order",
         [&] { move({a, b}, temp.file(QStringLiteral("out"))); },
         {"suppress out/a.txt", "suppress in/a.txt", "suppress out/b.txt", "suppress in/b.txt", "posted a.txt > a.txt",
          "posted b.txt > b.txt", "collections 2", "pinned 2", "recents 2", "staging a.txt", "staging b.txt"}},
        {"a move back the same way",
         [&] { undoMove(); },
         {"suppress in/a.txt", "suppress out/a.txt", "suppress in/b.txt", "suppress out/b.txt", "posted a.txt > a.txt",
          "posted b.txt > b.txt", "collections 2", "pinned 2", "recents 2", "staging a.txt", "staging b.txt"}},
        {"a rename updates the stores first and then posts",
         [&] { waitOutcome<RenameOutcome>([&](auto done) { files->renameItemAsync(a, QStringLiteral("c.txt"), done); }); },
         {"suppress in/c.txt", "collections 1", "pinned 1", "recents 1", "staging a.txt", "posted a.txt > c.txt"}},
        {"a new folder suppresses nothing",
         [&] { FileOperationManager::createNewFolder(temp.file(QStringLiteral("in")), QStringLiteral("Fresh")); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops what earlier cases logged, so each comparison covers its own operation.
        log.take();
        c.run();
        EXPECT_EQ(log.take(), c.events);
    }
}

// Sends a refused item and a clashing one in the same batch, then tries two moves whose outcome
// depends on whether the target counts as the item's own folder.
TEST_F(FileOperationBatchTest, movesRefuseLibrariesTakeFreeNamesAndReadLetterCaseAsTheFileSystemDoes) {
    // The written file lies inside the library; its parent folder is what gets moved below. The
    // odd capitals check that the extension is matched without regard to letter case.
    const QString library = temp.write(QStringLiteral("in/Library.PhotosLibrary/db"), "d");
    const QString plain = temp.write(QStringLiteral("in/a.txt"), "a");
    // Both the plain name and the first numbered one are taken, so the arriving a.txt has to
    // become "a 3.txt".
    temp.write(QStringLiteral("out/a.txt"), "old");
    temp.write(QStringLiteral("out/a 2.txt"), "older");
    const MoveOutcome outcome = move({QFileInfo(library).absolutePath(), plain}, temp.file(QStringLiteral("out")));
    ASSERT_EQ(outcome.records.size(), 1u);
    EXPECT_EQ(outcome.records[0].movedURL, temp.file(QStringLiteral("out/a 3.txt")));
    // The library is counted and reported, but does not stop the batch: the plain file after it
    // still moved.
    EXPECT_EQ(outcome.failed, 1);
    ASSERT_TRUE(outcome.error);
    EXPECT_TRUE(QFileInfo::exists(library));  // a library never moves, in any letter case

    // On a volume that tells letter case apart, "OUT" is another folder: a
    // real move, never taken for the item already being there.
    temp.write(QStringLiteral("probe/case"), "p");
    // Asks the volume itself: if probe/CASE is found although just probe/case was written, letter
    // case is ignored there and the block does not apply.
    if (!QFileInfo::exists(temp.file(QStringLiteral("probe/CASE")))) {
        const MoveOutcome another = move({temp.file(QStringLiteral("out/a.txt"))}, temp.file(QStringLiteral("OUT")));
        ASSERT_EQ(another.records.size(), 1u);
        // Three bytes is the content "old", which shows that the file from "out" arrived; the
        // a.txt moved earlier held one byte.
        EXPECT_EQ(QFile(temp.file(QStringLiteral("OUT/a.txt"))).size(), 3);
        EXPECT_FALSE(QFileInfo::exists(temp.file(QStringLiteral("out/a.txt"))));
    }
    // The item in its own folder stays, unrecorded.
    const MoveOutcome stay = move({temp.file(QStringLiteral("out/a 2.txt"))}, temp.file(QStringLiteral("out")));
    // Staying put is neither a move nor a failure, and must not produce a numbered name such as "a
    // 2 2.txt".
    EXPECT_TRUE(stay.records.empty());
    EXPECT_EQ(stay.failed, 0);
}

// Follows a restore to its end: the file is back at its path and the Trash holds neither the item
// nor its entry.
TEST_F(FileOperationBatchTest, aRestoreLeavesNoTrashRecordAndMakesItsFolderAgain) {
    const QString deep = temp.write(QStringLiteral("gone/deeper/a.txt"), "a");
    const TrashOutcome outcome = trash({deep});
    // Removes both parent folders, so the restore has to make the whole chain before it can put
    // the file back.
    QDir(temp.file(QStringLiteral("gone"))).removeRecursively();
    EXPECT_EQ(undoTrash().restored, QStringList{deep});
    // In the freedesktop Trash layout "info" describes each item and "files" holds it. A restore
    // has to clear both, or the desktop would go on listing an item that is gone.
    EXPECT_EQ(QDir(temp.file(QStringLiteral("Trash/info"))).entryList(QDir::Files), QStringList{});
    EXPECT_EQ(QDir(temp.file(QStringLiteral("Trash/files"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});

    // Clash names " (Restored)", then " (Restored 2)".
    for (const char* expected : {"gone/deeper/a (Restored).txt", "gone/deeper/a (Restored 2).txt"}) {
        trash({deep});
        // Takes the old path while the original is in the Trash, which forces the restore to
        // choose another name.
        temp.write(QStringLiteral("gone/deeper/a.txt"), "new");
        EXPECT_EQ(undoTrash().restored, QStringList{temp.file(QString::fromUtf8(expected))});
        // Makes way for the copy below, since QFile::copy does not overwrite an existing file.
        QFile::remove(deep);
        // Puts a file back at the original path for the next round and leaves "a (Restored).txt"
        // in place, so that the second restore finds that name taken and goes on to "(Restored
        // 2)".
        QFile::copy(temp.file(QString::fromUtf8(expected)), deep);
    }
}

TEST_F(FileOperationBatchTest, aFailingZipToolGivesItsStatusAndWordsAndLeavesNothingBehind) {
    // A small shell script that writes one line to standard error and exits with 12, so both the
    // code and the text expected below come from here.
    const QString tool = temp.write(QStringLiteral("bin/zip"), "#!/bin/sh\necho 'zip I/O error: disk on fire' >&2\nexit 12\n");
    // The owner's execute bit is needed for the script to be started as a program.
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    files->setZipTool(tool);
    const QString first = temp.write(QStringLiteral("x/a.txt"), "1");
    const QString second = temp.write(QStringLiteral("y/a.txt"), "2");
    // A temporary folder of this test's own: other tests compress at the
    // same time and leave their staging folders in the shared one meanwhile.
    const QString ownTemp = temp.file(QStringLiteral("tmp"));
    QDir().mkpath(ownTemp);
    // Read before it is overwritten; qgetenv gives a null array for a variable that is not set,
    // which the end of the test uses.
    const QByteArray previousTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(ownTemp));
    const auto staging = [&] {
        // Asks for hidden folders too, so a staging folder marked hidden would not escape the
        // check.
        return QDir(ownTemp).entryList({QStringLiteral("compress_staging_*")}, QDir::Dirs | QDir::Hidden);
    };
    const QStringList before = staging();
    const ArchiveOutcome outcome =
        waitOutcome<ArchiveOutcome>([&](auto done) { files->compressItems({first, second}, done); });
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, 12);
    // The tool's words follow a fixed prefix, without the line break that echo adds.
    EXPECT_EQ(outcome.error->description, QStringLiteral("Compression failed: zip I/O error: disk on fire"));
    EXPECT_TRUE(outcome.archive.isEmpty());
    EXPECT_EQ(staging(), before);
    // Null means that the variable was not set, so it is removed again; an empty but set value
    // goes back as it was.
    if (previousTemp.isNull()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", previousTemp);
    // The archive of this selection would be written beside its first item, so a partial archive
    // would show up in "x", a dot file included.
    EXPECT_EQ(QDir(temp.file(QStringLiteral("x"))).entryList(QDir::Files | QDir::Hidden), QStringList{"a.txt"});
}

// These calls return their outcome directly, with no callback to wait for. They must tell the
// stores in the same order and fill the same undo stacks as the asynchronous forms, but emit no
// progress.
TEST_F(FileOperationBatchTest, theSynchronousFormsKeepTheSameBooksWithoutProgress) {
    const QString a = temp.write(QStringLiteral("in/a.txt"), "a");
    const QString b = temp.write(QStringLiteral("in/b.txt"), "b");
    log.take();
    const TrashOutcome trashed = files->trashItems({a, temp.file(QStringLiteral("in/missing.txt"))});
    EXPECT_EQ(trashed.records.size(), 1u);
    // One file moved and one was missing. The missing one also leaves no line in the log, because
    // the recent files are told just about items that were trashed.
    EXPECT_EQ(trashed.failure, (BatchFailure{1, 1, false}));
    EXPECT_EQ(log.take(), QStringList{"unrecent a.txt"});

    const MoveOutcome moved = files->moveItems({b}, temp.file(QStringLiteral("out")));
    ASSERT_EQ(moved.records.size(), 1u);
    EXPECT_EQ(log.take(), (QStringList{"suppress out/b.txt", "suppress in/b.txt", "posted b.txt > b.txt", "collections 1",
                                       "pinned 1", "recents 1", "staging b.txt"}));

    // Trashes and moves are undone separately, so the later move does not hide the trash or stand
    // in its way.
    EXPECT_EQ(files->undoLastMove().restored, QStringList{b});
    EXPECT_EQ(files->undoLastTrash().restored, QStringList{a});
    EXPECT_FALSE(files->canUndo());
    EXPECT_EQ(files->newFolderWithSelection({}, QStringLiteral("New Folder with Items")).move.error->code, 20);
    // Covers the whole test: trash, move, both undos and the refused folder have all run by now
    // without a progress signal.
    EXPECT_TRUE(states.isEmpty());
}

} // namespace

// A trash and a move made within one tick of the clock: the service undoes
// them in whichever order its caller (the page that did them) asks, the
// older one first included; it never picks one by their times.
TEST_F(FileOperationBatchTest, aTrashAndAMoveMadeInOneTickAreUndoneInTheCallersOrder) {
    // Repeated because a single pair may fall into two different ticks; forty quick rounds give
    // many chances of sharing one. The round number in the names keeps the files of each round
    // apart.
    for (int round = 0; round < 40; ++round) {
        const QString a = temp.write(QStringLiteral("in/a%1.txt").arg(round), "a");
        const QString b = temp.write(QStringLiteral("in/b%1.txt").arg(round), "b");
        ASSERT_EQ(files->trashItems({a}).records.size(), 1u);
        ASSERT_EQ(files->moveItems({b}, temp.file(QStringLiteral("out"))).records.size(), 1u);
        // The trash is the older of the two, so asking for it first shows that the newer move does
        // not take precedence.
        EXPECT_EQ(files->undoLastTrash().restored, QStringList{a}) << "round " << round;
        EXPECT_EQ(files->undoLastMove().restored, QStringList{b}) << "round " << round;
        // A failed undo leaves its batch on a stack, and later rounds would then fail for that
        // reason alone.
        if (HasFailure()) break;
    }
    EXPECT_FALSE(files->canUndo());
}
