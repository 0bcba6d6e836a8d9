// The file operation service on temporary folders: trash and restore with
// clash names and partial failures, the undo stacks, moves into new folders,
// duplicates and archives.
#include "files/FileOperationManager.h"

#include "Platform/Error.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Trash.h"
#include "files/ZipArchiveWriter.h"
#include "prefs/CoreNotifications.h"
#include "panel/PanelTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>

namespace {

// Holds the result of one asynchronous call. The callback keeps a pointer to this object, so a
// Waiter must stay where it is until the call has answered. The value is not cleared by wait, so
// each operation needs a new Waiter; a used one would return its old result at once.
template <typename T> struct Waiter {
    std::optional<T> value;
    std::function<void(T)> callback() {
        return [this](T got) { value = std::move(got); };
    }
    T wait() {
        EXPECT_TRUE(waitFor([this] { return value.has_value(); }));
        return value.value_or(T{});
    }
};

// Lists the entry names of a zip through libarchive. The names are sorted, so the tests do not
// depend on the order in which entries were written. A file that cannot be opened gives an empty
// list.
QStringList archiveEntries(const QString& path) {
    QStringList names;
    struct archive* reader = archive_read_new();
    archive_read_support_format_zip(reader);
    if (archive_read_open_filename(reader, QFile::encodeName(path).constData(), 16384) == ARCHIVE_OK) {
        struct archive_entry* entry = nullptr;
        // Ends at the first result other than OK, be it the end of the archive or an error. The
        // entry belongs to the reader and is reused for each header, so its name is copied out
        // right away.
        while (archive_read_next_header(reader, &entry) == ARCHIVE_OK)
            names << QString::fromUtf8(archive_entry_pathname(entry));
    }
    // Needed on both paths, since the reader exists even when opening failed.
    archive_read_free(reader);
    names.sort();
    return names;
}

// A plainer fixture than one with recording stores: the service gets just a trash function that
// works inside the temporary folder, and tests that need more attach it themselves.
class FileOperationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        isolateUserFolders();
        const QString trash = temp.file(QStringLiteral("Trash"));
        files = std::make_unique<FileOperationManager>(
            [trash](const QString& path) { return Trash::moveToTrash(path, trash, true).trashedPath; });
    }

    TrashOutcome trash(const QStringList& paths) {
        Waiter<TrashOutcome> done;
        files->trashItemsAsync(paths, done.callback());
        return done.wait();
    }

    TempFolder temp;
    std::unique_ptr<FileOperationManager> files;
};

// Puts an item that cannot move between two that can, then restores into a place that has changed
// since.
TEST_F(FileOperationManagerTest, trashThatPartlyFailsKeepsWhatMovedUndoableAndRestoreNamesClashes) {
    const QString a = temp.write(QStringLiteral("work/a.txt"), "a");
    const QString held = temp.write(QStringLiteral("locked/held.txt"), "h");
    const QString probe = temp.write(QStringLiteral("locked/probe.txt"), "p");
    const QString folder = temp.write(QStringLiteral("work/Photos/one.jpg"), "1");
    const QString photos = QFileInfo(folder).absolutePath();
    // Taking an entry out of a folder needs write permission on that folder, so held.txt cannot
    // leave while the lock is in force.
    LockedFolder lock(temp.file(QStringLiteral("locked")));
    // Some file systems and users are not bound by that permission. The check is made with a
    // second file, so held.txt itself is still in place for the real trash.
    if (!lock.holds(probe, temp.file(QStringLiteral("away"))))
        GTEST_SKIP() << "this file system lets every entry of a read-only folder move";

    // The failing item is in the middle, so the photos behind it show that the batch goes on after
    // a failure.
    const TrashOutcome outcome = trash({a, held, photos});
    ASSERT_EQ(outcome.records.size(), 2u);
    EXPECT_EQ(outcome.records[0].originalURL, a);
    EXPECT_EQ(outcome.records[1].originalURL, photos);  // folders go to the Trash too
    // Two moved, one did not, and the flag is false because this was a trash and not a restore.
    EXPECT_EQ(outcome.failure, (BatchFailure{2, 1, false}));
    EXPECT_EQ(outcome.failure->description(),
              QStringLiteral("Moved 2 items to Trash; couldn't move 1. Undo (Ctrl+Z) is available."));
    EXPECT_EQ(files->undoStack().size(), 1u);
    EXPECT_FALSE(files->activeOperation());

    // A new a.txt took the old name: the old one comes back beside it, and
    // its emptied folder is made again for the photos.
    QDir(temp.file(QStringLiteral("work"))).removeRecursively();
    // Also makes the folder "work" again, now with a file of the same name and without Photos.
    temp.write(QStringLiteral("work/a.txt"), "new");
    Waiter<RestoreOutcome> restored;
    files->undoLastTrashAsync(restored.callback());
    const RestoreOutcome back = restored.wait();
    // The clash suffix goes before the extension, and the result lists the path really used.
    // Photos met no clash and keeps its name.
    EXPECT_EQ(back.restored, (QStringList{temp.file(QStringLiteral("work/a (Restored).txt")), photos}));
    EXPECT_FALSE(back.failure);
    EXPECT_TRUE(QFileInfo::exists(folder));
    EXPECT_FALSE(files->canUndo());
}

// Undoes a batch of two after one of its trashed files has disappeared, and follows the record
// that is left.
TEST_F(FileOperationManagerTest, aRestoreThatPartlyFailsPutsTheRestBackOnTheStack) {
    const QString a = temp.write(QStringLiteral("a.txt"), "a");
    const QString b = temp.write(QStringLiteral("b.txt"), "b");
    const TrashOutcome outcome = trash({a, b});
    ASSERT_EQ(outcome.records.size(), 2u);
    ASSERT_FALSE(outcome.failure);
    QFile::remove(outcome.records[1].trashedURL);  // emptied from the Trash meanwhile

    Waiter<RestoreOutcome> undone;
    files->undoTrashBatchAsync(outcome.batch, undone.callback());
    const RestoreOutcome result = undone.wait();
    EXPECT_EQ(result.restored, QStringList{a});
    // a.txt was restored and b.txt was not; the flag true selects the wording for a restore.
    EXPECT_EQ(result.failure, (BatchFailure{1, 1, true}));
    EXPECT_EQ(result.failure->description(),
              QStringLiteral("Restored 1 items; couldn't restore 1. Undo is available to retry."));
    ASSERT_EQ(files->undoStack().size(), 1u);
    // Just the record of b.txt is left. Keeping a.txt as well would make a retry look for a file
    // that has already left the Trash.
    EXPECT_EQ(files->undoStack().back(), std::vector<TrashRecord>{outcome.records[1]});

    const TrashOutcome nothing = trash({temp.file(QStringLiteral("missing"))});
    EXPECT_TRUE(nothing.records.empty());
    // With nothing moved the text has no sentence about undo, since there is no batch to take
    // back.
    EXPECT_EQ(nothing.failure->description(), QStringLiteral("Moved 0 items to Trash; couldn't move 1."));
    EXPECT_EQ(files->undoStack().size(), 1u);  // empty batches are never pushed
}

// Makes one batch more than the stack holds. f0.txt, the oldest, drops out, so the front is
// f1.txt; new batches join at the back.
TEST_F(FileOperationManagerTest, theUndoStackKeepsTwentyBatches) {
    for (int i = 0; i < 21; ++i) trash({temp.write(QStringLiteral("f%1.txt").arg(i), "x")});
    EXPECT_EQ(files->undoStack().size(), 20u);
    EXPECT_EQ(QFileInfo(files->undoStack().front().front().originalURL).fileName(), QStringLiteral("f1.txt"));
}

// The new folder's move is a move batch, undone by its id; the folder stays.
TEST_F(FileOperationManagerTest, newFolderWithItemsAndItsUndo) {
    const QString report = temp.write(QStringLiteral("docs/report.pdf"), "r");
    // Occupies the wanted name, so the service has to settle on the same name with " 2".
    QDir().mkpath(temp.file(QStringLiteral("docs/New Folder with Items")));
    Waiter<NewFolderOutcome> made;
    // No parent folder is given: the new folder appears in "docs", beside the selected item.
    files->newFolderWithSelectionAsync({report}, QStringLiteral("New Folder with Items"), made.callback());
    const NewFolderOutcome outcome = made.wait();
    EXPECT_EQ(outcome.folder, temp.file(QStringLiteral("docs/New Folder with Items 2")));
    ASSERT_EQ(outcome.move.records.size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(outcome.folder + QStringLiteral("/report.pdf")));
    EXPECT_TRUE(files->canUndoMove());

    Waiter<RestoreOutcome> undone;
    files->undoMoveBatchAsync(outcome.move.batch, undone.callback());
    const RestoreOutcome result = undone.wait();
    EXPECT_EQ(result.restored, QStringList{report});
    EXPECT_TRUE(QFileInfo::exists(report));
    EXPECT_TRUE(QFileInfo(outcome.folder).isDir());  // the folder stays

    Waiter<NewFolderOutcome> refused;
    files->newFolderWithSelectionAsync({}, QStringLiteral("New Folder with Items"), refused.callback());
    // An empty selection is refused with an error instead of creating an empty folder.
    EXPECT_EQ(refused.wait().move.error->code, 20);

    // The same batch again: it was undone, nothing comes back.
    Waiter<RestoreOutcome> nothing;
    files->undoMoveBatchAsync(outcome.move.batch, nothing.callback());
    EXPECT_TRUE(nothing.wait().restored.isEmpty());
}

// Records notifications and the path follower in one list, which makes their relative order
// visible.
TEST_F(FileOperationManagerTest, movesTellEveryItemFirstAndThenTheStoresOnce) {
    const QString a = temp.write(QStringLiteral("in/a.txt"), "a");
    const QString b = temp.write(QStringLiteral("in/b.txt"), "b");
    const QString out = temp.file(QStringLiteral("out/deeper"));  // made with its parents
    QStringList events;
    auto token = NotificationCenter::defaultCenter().addObserver(
        CoreNotifications::didMoveOrRenameFile, [&events](const QString&, const NotificationCenter::Payload& payload) {
            events << QStringLiteral("moved ") + QFileInfo(payload.value(CoreNotifications::newPathKey).toString()).fileName();
        });
    // Gets all moves of a batch in one call, so two moved files show up as a single "stores 2".
    files->setPathFollower([&events](const FileOperationManager::MovedPaths& moves) {
        events << QStringLiteral("stores %1").arg(moves.size());
    });

    Waiter<MoveOutcome> moved;
    files->moveItemsAsync({a, b}, out, moved.callback());
    const MoveOutcome outcome = moved.wait();
    ASSERT_EQ(outcome.records.size(), 2u);
    EXPECT_EQ(events, (QStringList{"moved a.txt", "moved b.txt", "stores 2"}));
    EXPECT_EQ(files->moveUndoStack().size(), 1u);

    // Moving into the folder an item is in already does nothing at all.
    events.clear();
    Waiter<MoveOutcome> again;
    files->moveItemsAsync({out + QStringLiteral("/a.txt")}, out, again.callback());
    // No record means that no batch was pushed either, which the undo below depends on.
    EXPECT_TRUE(again.wait().records.empty());
    EXPECT_TRUE(events.isEmpty());

    Waiter<RestoreOutcome> undone;
    // Still finds the batch of two as the newest one, because the move without effect left nothing
    // on the stack.
    files->undoLastMoveAsync(undone.callback());
    EXPECT_EQ(undone.wait().restored, (QStringList{a, b}));
    EXPECT_EQ(events, (QStringList{"moved a.txt", "moved b.txt", "stores 2"}));
}

// Goes through the naming rules of copies and archives, each time with the first choice free and
// then taken.
TEST_F(FileOperationManagerTest, duplicatesAndArchivesTakeFreeNames) {
    const QString report = temp.write(QStringLiteral("Report.pdf"), "pdf");
    EXPECT_EQ(FileOperationManager::duplicateItem(report), temp.file(QStringLiteral("Report copy.pdf")));
    // The plain " copy" is now taken, and numbering goes on with 2, before the extension.
    EXPECT_EQ(FileOperationManager::duplicateItem(report), temp.file(QStringLiteral("Report copy 2.pdf")));
    temp.write(QStringLiteral("Photos/inside/one.jpg"), "1");
    EXPECT_EQ(FileOperationManager::duplicateItem(temp.file(QStringLiteral("Photos"))), temp.file(QStringLiteral("Photos copy")));
    EXPECT_TRUE(QFileInfo::exists(temp.file(QStringLiteral("Photos copy/inside/one.jpg"))));
    // A missing source is reported by an exception here, while the archive calls below return an
    // error in their outcome.
    EXPECT_THROW(FileOperationManager::duplicateItem(temp.file(QStringLiteral("gone.txt"))), TallowmereError);

    auto compress = [&](const QStringList& paths) {
        Waiter<ArchiveOutcome> done;
        files->compressItems(paths, done.callback());
        return done.wait();
    };
    const ArchiveOutcome photos = compress({temp.file(QStringLiteral("Photos"))});
    EXPECT_EQ(photos.archive, temp.file(QStringLiteral("Photos.zip")));
    // Names start at the selected folder, not at its full path, and folders have entries of their
    // own that end in a slash.
    EXPECT_EQ(archiveEntries(photos.archive),
              (QStringList{"Photos/", "Photos/inside/", "Photos/inside/one.jpg"}));
    EXPECT_EQ(compress({temp.file(QStringLiteral("Photos"))}).archive, temp.file(QStringLiteral("Photos 2.zip")));

    const QString first = temp.write(QStringLiteral("x/a.txt"), "1");
    const QString second = temp.write(QStringLiteral("y/a.txt"), "2");
    const ArchiveOutcome two = compress({first, second});
    // A single item names its archive after itself; several share the name "Archive", placed in
    // the folder of the first.
    EXPECT_EQ(two.archive, temp.file(QStringLiteral("x/Archive.zip")));
    // Two files of one name would collide inside the archive, so the second becomes "a (1).txt".
    // It is listed first because a space sorts before a dot.
    EXPECT_EQ(archiveEntries(two.archive), (QStringList{"a (1).txt", "a.txt"}));
    // The first of three equal names stays "b", the second becomes "b (1)", and the last is
    // checked here.
    EXPECT_EQ(ZipArchiveWriter::namedItems({"/p/b", "/q/b", "/r/b"}).last().second, QStringLiteral("b (2)"));

    const ArchiveOutcome none = compress({});
    EXPECT_EQ(none.error->code, 10);
    const ArchiveOutcome gone = compress({temp.file(QStringLiteral("vanished.txt"))});
    // Ends the test here if there is no error, since the next line dereferences it.
    ASSERT_TRUE(gone.error);
    EXPECT_TRUE(gone.error->description.startsWith(QStringLiteral("Compression failed: ")));
    EXPECT_FALSE(QFileInfo::exists(temp.file(QStringLiteral("vanished.zip"))));
    // Looks for hidden partial files where the archives of this folder are written; the Hidden
    // flag is needed because names with a leading dot are otherwise left out.
    EXPECT_EQ(QDir(temp.path()).entryList({QStringLiteral(".*.part")}, QDir::Hidden | QDir::Files), QStringList{});
}

} // namespace
