/*
 * Drives APFSCloner and SafetySnapshot against real files and checks both sides of what they keep:
 * a hidden snapshot beside the original and a record of it in a ledger folder. The first two tests
 * follow a snapshot through creation, restore and purge, or through a refusal that leaves neither
 * side behind. The last two write ledger records by hand, since a leftover cannot be made through
 * createSnapshot, then sweep, list and restore them. Each test has its own ledger folder, so no
 * record passes from one test to another.
 */
#include "BtrfsVolume.h"
#include "Platform/Trash.h"
#include "cleanup/SafetySnapshot.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

// Returns bare file names, not paths. QDir leaves out dot files unless QDir::Hidden is given, so
// without that flag the list would be empty whatever was left behind. The pattern is wider than
// the snapshot prefix, so another working file whose name starts with .tallowmere- would show up
// here too.
QStringList hiddenLeftovers(const QString& folder)
{
    return QDir(folder).entryList({".tallowmere-*"}, QDir::Files | QDir::Hidden);
}

} // namespace

TEST(SafetySnapshot, RefusedWhereNothingCanBeClonedAndLeavesNothingBehind)
{
    TempFolder folder, ledger;
    const auto file = folder.write("a.txt", "hello");
    try {
        // Reaching the line after this call means the clone worked, so the refusal cannot be
        // tested here and the test is skipped.
        APFSCloner::createSnapshot(file, std::nullopt, ledger.path());
        GTEST_SKIP() << "this file system clones";
    } catch (const APFSClonerError& error) {
        EXPECT_EQ(error.errorCase(), APFSClonerError::Case::syscallFailed);
    }
    EXPECT_TRUE(hiddenLeftovers(folder.path()).isEmpty());
    // The ledger must stay empty as well: a record without its snapshot would offer something that
    // cannot be restored.
    EXPECT_TRUE(QDir(ledger.path()).isEmpty());
    EXPECT_THROW(APFSCloner::createSnapshot(folder.file("missing"), std::nullopt, ledger.path()), APFSClonerError);
}

TEST(SafetySnapshot, TakeRestoreAndPurgeOnBtrfs)
{
    BtrfsVolume volume;
    // Without the volume nothing below can be cloned, so the whole test is skipped instead of
    // failing.
    if (!volume.mounted())
        GTEST_SKIP() << "needs root and btrfs-progs";
    TempFolder ledger;
    const auto file = volume.write("report.txt", "version one");
    // Read before the first edit, so that the restored date can be compared with it further down.
    const double taken = modifiedTime(file);
    // A clone shares blocks inside one file system and cannot reach into another, so a folder on
    // another volume is passed over and the snapshot lands beside the file.
    const auto record = APFSCloner::createSnapshot(file, QStringLiteral("/proc"), ledger.path());  // other volume
    EXPECT_EQ(QFileInfo(record.snapshotURL).absolutePath(), volume.path());
    EXPECT_TRUE(QFileInfo(record.snapshotURL).fileName().startsWith(".tallowmere-snapshot-"));
    EXPECT_TRUE(record.snapshotURL.endsWith("-report.txt"));
    // The text "version one" is 11 bytes long.
    EXPECT_EQ(record.byteSize, 11);
    EXPECT_EQ(QDir(ledger.path()).entryList(QDir::Files).size(), 1);

    // Edited: restored with its old date, twice alike.
    write(file, "version two, longer");
    APFSCloner::restoreSnapshot(record);
    EXPECT_EQ(fileContents(file), "version one");
    EXPECT_DOUBLE_EQ(modifiedTime(file), taken);
    // A second restore from the same record works only if the first one left the snapshot in place
    // instead of moving it over the file.
    APFSCloner::restoreSnapshot(record);
    EXPECT_EQ(fileContents(file), "version one");
    // Deleted: comes back under its own name.
    QFile::remove(file);
    APFSCloner::restoreSnapshot(record);
    EXPECT_EQ(fileContents(file), "version one");
    // After three restores the snapshot is the one hidden file left, so no restore leaves a
    // working file beside it.
    EXPECT_EQ(hiddenLeftovers(volume.path()), QStringList{QFileInfo(record.snapshotURL).fileName()});

    // Purging takes away both halves, the snapshot and its ledger record, and the next two checks
    // look at one each.
    APFSCloner::purgeSnapshot(record, ledger.path());
    EXPECT_TRUE(hiddenLeftovers(volume.path()).isEmpty());
    EXPECT_TRUE(QDir(ledger.path()).entryList(QDir::Files).isEmpty());
    write(file, "edited");
    try {
        APFSCloner::restoreSnapshot(record);
        FAIL() << "a purged snapshot was restored";
    } catch (const APFSClonerError& error) {
        EXPECT_EQ(error.errorCase(), APFSClonerError::Case::fileNotFound);
        EXPECT_TRUE(error.message().contains(record.snapshotURL));
    }
    // A restore that fails must leave the present contents alone, not empty or remove the file
    // first.
    EXPECT_EQ(fileContents(file), "edited");

    // An operation's snapshot goes when the operation ends.
    {
        // The snapshot holds "edited", the contents at construction. No purge is called: the
        // destructor does it at the closing brace, so the two checks after the block depend on
        // this scope.
        SafetySnapshot snapshot(file, ledger.path());
        write(file, "changed by the operation");
        snapshot.restore();
        EXPECT_EQ(fileContents(file), "edited");
    }
    EXPECT_TRUE(hiddenLeftovers(volume.path()).isEmpty());
    EXPECT_TRUE(QDir(ledger.path()).entryList(QDir::Files).isEmpty());
}

// After a crash mid-edit a snapshot may be the only copy of the file as it
// was: the snapshots of processes that are gone are kept and offered, never
// removed unseen; only the retention sweep removes one, and only while its
// file still exists.
TEST(SafetySnapshot, LeftoversOfAProcessThatIsGoneAreKeptAndOffered)
{
    TempFolder folder, ledger;
    // A process that has ended: a child that ran and was reaped.
    QProcess child;
    child.start("true", {});
    child.waitForFinished();
    const auto gone = child.processId();
    // Writes one ledger record: the file name is the id and the body is JSON. The size 3 is the
    // length of "old", and the odd half second in "modified" shows below that fractions survive
    // the reading.
    const auto entry = [&](const QString& id, const QString& snapshot, const QString& original, qint64 pid) {
        write(ledger.file(id), QByteArray::fromStdString(nlohmann::json{{"snapshot", snapshot.toStdString()},
                                                                        {"original", original.toStdString()},
                                                                        {"size", 3},
                                                                        {"modified", 1000.5},
                                                                        {"taken", 2000.0},
                                                                        {"pid", pid}}
                                                             .dump()));
    };
    const QString edited = folder.write("edited.txt", "half-written new text");
    const QString deleted = folder.file("deleted.txt");
    const auto ofEdited = folder.write(".tallowmere-snapshot-1-edited.txt", "old");
    const auto ofDeleted = folder.write(".tallowmere-snapshot-2-deleted.txt", "old");
    const auto live = folder.write(".tallowmere-snapshot-3-live.txt", "in use");
    const QString a = "11111111-1111-1111-1111-111111111111", b = "22222222-2222-2222-2222-222222222222",
                  c = "33333333-3333-3333-3333-333333333333", d = "44444444-4444-4444-4444-444444444444",
                  e = "55555555-5555-5555-5555-555555555555";
    entry(a, ofEdited, edited, gone);
    entry(b, ofDeleted, deleted, gone);
    entry(c, live, folder.file("live.txt"), ::getppid());  // a process that runs
    // This record points at a file with an ordinary name. The sweep must neither count nor remove
    // it, whatever the record says.
    entry(d, folder.write("report.txt", "not ours"), folder.file("x"), gone);
    // Broken JSON must not stop the sweep from handling the other records.
    write(ledger.file(e), "{torn");

    // Start-up: nothing removed; the two leftovers are offered.
    const double day = 86400;
    // The arguments are the ledger, the retention in days and the present moment in seconds. A
    // fixed moment keeps the result independent of the real clock.
    auto sweep = APFSCloner::sweepLeftoverSnapshots(ledger.path(), 30, 1e9);
    // Only a and b count: c belongs to a running process, d names an ordinary file and e cannot be
    // parsed.
    EXPECT_EQ(sweep.kept, 2);
    EXPECT_EQ(sweep.newlyKept, 2);
    EXPECT_EQ(sweep.removed, 0);
    EXPECT_TRUE(QFile::exists(ofEdited));
    EXPECT_TRUE(QFile::exists(ofDeleted));
    EXPECT_TRUE(QFile::exists(live));
    EXPECT_EQ(fileContents(folder.file("report.txt")), "not ours");
    const auto offered = APFSCloner::leftoverSnapshots(ledger.path());
    ASSERT_EQ(offered.size(), 2);
    EXPECT_EQ(offered[0].record.originalURL, edited);
    EXPECT_EQ(offered[0].record.originalMTime, 1000.5);
    EXPECT_TRUE(offered[0].originalExists);
    EXPECT_FALSE(offered[1].originalExists);
    // The retention period runs from the first sweep that met the leftover, not from "taken".
    // Counted from 2000.0, the snapshot would already be over 11,000 days old at 1e9 and would go
    // at once.
    EXPECT_EQ(offered[0].leftSince, 1e9);

    // Within the retention period nothing goes; after it only the snapshot
    // whose file still exists does (the other may be the only copy).
    sweep = APFSCloner::sweepLeftoverSnapshots(ledger.path(), 30, 1e9 + 29 * day);
    EXPECT_EQ(sweep.removed, 0);
    EXPECT_EQ(sweep.newlyKept, 0);  // announced once
    sweep = APFSCloner::sweepLeftoverSnapshots(ledger.path(), 30, 1e9 + 31 * day);
    EXPECT_EQ(sweep.removed, 1);
    EXPECT_EQ(sweep.kept, 1);
    EXPECT_FALSE(QFile::exists(ofEdited));
    EXPECT_TRUE(QFile::exists(ofDeleted));

    // The user restores the deleted file from its snapshot: nothing to keep.
    EXPECT_EQ(APFSCloner::restoreLeftoverSnapshot(QUuid::fromString(b), ledger.path(), folder.file("Trash")),
              std::nullopt);
    EXPECT_EQ(fileContents(deleted), "old");
    EXPECT_FALSE(QFile::exists(ofDeleted));
    EXPECT_TRUE(APFSCloner::leftoverSnapshots(ledger.path()).isEmpty());
    // The restore used up the record, so the same id is now unknown and throws.
    EXPECT_THROW(APFSCloner::restoreLeftoverSnapshot(QUuid::fromString(b), ledger.path()), APFSClonerError);
    // Only the running process still has a record. Those of d and e are gone from the ledger,
    // though the file that d named was left as it was.
    EXPECT_EQ(QDir(ledger.path()).entryList(QDir::Files), QStringList{c});
}

// A crash may come after an edit finished, so the file may be newer than its
// snapshot: restoring a leftover keeps the bytes it replaces in the Trash and
// says where; a file that already holds the snapshot's bytes is just kept.
TEST(SafetySnapshot, RestoringALeftoverKeepsTheVersionItReplaces)
{
    TempFolder folder, ledger;
    QProcess child;
    child.start("true", {});
    child.waitForFinished();
    const auto entry = [&](const QString& id, const QString& snapshot, const QString& original) {
        write(ledger.file(id), QByteArray::fromStdString(nlohmann::json{{"snapshot", snapshot.toStdString()},
                                                                        {"original", original.toStdString()},
                                                                        {"size", 3},
                                                                        {"modified", 1000.5},
                                                                        {"taken", 2000.0},
                                                                        {"pid", child.processId()}}
                                                             .dump()));
    };
    // The two files differ in one point: this one no longer matches its snapshot, while same.txt
    // already holds the same three bytes.
    const QString newer = folder.write("letter.txt", "the finished new text");
    const QString same = folder.write("same.txt", "old");
    const QString a = "11111111-1111-1111-1111-111111111111", b = "22222222-2222-2222-2222-222222222222";
    entry(a, folder.write(".tallowmere-snapshot-1-letter.txt", "old"), newer);
    entry(b, folder.write(".tallowmere-snapshot-2-same.txt", "old"), same);
    const QString trash = folder.file("Trash");

    const auto kept = APFSCloner::restoreLeftoverSnapshot(QUuid::fromString(a), ledger.path(), trash);
    EXPECT_EQ(fileContents(newer), "old");
    ASSERT_TRUE(kept.has_value());
    EXPECT_TRUE(kept->startsWith(trash + "/files/"));
    EXPECT_EQ(fileContents(*kept), "the finished new text");
    // The Trash record names the original place, so the replaced version can still be put back by
    // hand.
    EXPECT_EQ(Trash::originalPath(*kept), newer);

    EXPECT_EQ(APFSCloner::restoreLeftoverSnapshot(QUuid::fromString(b), ledger.path(), trash), std::nullopt);
    EXPECT_EQ(fileContents(same), "old");
    // Still the one file from the first restore: equal bytes add nothing to the Trash.
    EXPECT_EQ(QDir(trash + "/files").entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(APFSCloner::leftoverSnapshots(ledger.path()).isEmpty());
}
