// Running organizer plans, their journals, rollback and undo, on temporary
// folders: after a run and its undo the tree and every file's bytes are as
// they were, and nothing is ever replaced.
#include "Platform/NotificationCenter.h"
#include "Platform/SystemError.h"
#include "index/SafeSpecManager.h"
#include "organize/OrganizerError.h"
#include "organize/SmartOrganizerEngine.h"
#include "prefs/CoreNotifications.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <cstdlib>

namespace {

// Runs SmartOrganizerEngine on real temporary folders and checks disk, journals and notifications
// together. A test writes files, builds actions whose fingerprints are taken at that moment, wraps
// them in a plan and calls execute; it may then disturb the tree before calling undo with the
// journal's id. Comparing snapshots taken before and after shows whether the tree came back. An
// observer collects the from and to paths of posted moves, in order. Journals live under the
// support folder, so a second engine made on that folder sees the same history.
class OrganizerEngineTest : public ::testing::Test {
protected:
    OrganizerEngineTest() {
        safeSpec.setCustomScratchDirectory(scratch.path());
        token = center.addObserver(CoreNotifications::didMoveOrRenameFile,
                                   [this](const QString&, const NotificationCenter::Payload& payload) {
                                       posted.append(payload.value(CoreNotifications::objectKey).toStringList());
                                   });
    }

    // Every path below the root with the SHA-256 of each file.
    QMap<QString, QByteArray> snapshot() const {
        QMap<QString, QByteArray> tree;
        // The System filter makes the iterator list dangling links as well. Linked folders are
        // listed but not entered, so what lies behind them is not part of a snapshot.
        QDirIterator it(root.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            // Whatever is not a readable regular file is recorded as "dir", so an empty folder
            // left behind or removed by mistake changes the snapshot.
            QByteArray digest = "dir";
            if (it.fileInfo().isFile() && file.open(QIODevice::ReadOnly))
                digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
            tree.insert(path.mid(root.path().size()), digest);
        }
        return tree;
    }

    // Call this after the files are written, because fingerprints are captured here. Named
    // sidecars must exist, as their capture is dereferenced; a missing source merely leaves its
    // fingerprint empty.
    OrganizerAction action(const QString& name, const QString& folder, const QStringList& sidecars = {}) {
        OrganizerAction planned;
        planned.sourceURL = root.file(name);
        planned.targetURL = root.file(folder + "/" + name);
        planned.folderName = folder;
        planned.category = folder;
        planned.sourceFingerprint = OrganizerFileFingerprint::capture(planned.sourceURL);
        for (const QString& sidecar : sidecars) {
            planned.sidecarURLs.append(root.file(sidecar));
            planned.sidecarFingerprints.insert(root.file(sidecar), *OrganizerFileFingerprint::capture(root.file(sidecar)));
        }
        return planned;
    }

    OrganizerPlan plan(QList<OrganizerAction> actions) {
        OrganizerPlan made;
        made.rootDirectory = root.path();
        made.actions = std::move(actions);
        return made;
    }

    // The engine is handed the support path, safeSpec and center while it is being constructed, so
    // they have to be declared before it.
    TempFolder root, support, scratch;
    NotificationCenter center;
    SafeSpecManager safeSpec{SafeSpecManager::systemClock, center};
    ObserverToken token;
    QList<QStringList> posted;
    SmartOrganizerEngine engine{support.path(), safeSpec, center};
};

TEST_F(OrganizerEngineTest, RunAndUndoRestoreTheTreeExactly) {
    root.write("a.jpg", "aaa");
    root.write("a.xmp", "sidecar");
    root.write("b.pdf", "bbb");
    root.write("notes", "no extension");
    QDir().mkpath(root.file("Documents")); // existed before the run
    const auto before = snapshot();

    OrganizerAction photo = action("a.jpg", "2026/10 - October", {"a.xmp"});
    // The number is set by hand to show that a sidecar takes its new base name from the photo's
    // target: a.xmp must arrive as "a (2).xmp" although the plan never spells that out.
    photo.targetURL = root.file("2026/10 - October/a (2).jpg");
    const auto journal = engine.execute(plan({photo, action("b.pdf", "Documents"), action("notes", "Other")}));

    // Three actions and one sidecar make four pairs, and four notifications. The sidecar is posted
    // right after its photo, hence index 1 below.
    EXPECT_EQ(journal.movedPairs.size(), 4);
    EXPECT_TRUE(QFile::exists(root.file("2026/10 - October/a (2).xmp")));
    EXPECT_TRUE(QFile::exists(root.file("Other/notes")));
    EXPECT_EQ(posted.size(), 4);
    EXPECT_EQ(posted[1], (QStringList{root.file("a.xmp"), root.file("2026/10 - October/a (2).xmp")}));
    EXPECT_TRUE(safeSpec.isSuppressed(root.file("Documents/b.pdf")));
    ASSERT_EQ(engine.recentJournals().size(), 1);
    EXPECT_EQ(engine.recentJournals().first(), journal);

    const auto result = engine.undo(journal.id);
    EXPECT_TRUE(result.isComplete());
    EXPECT_EQ(result.restoredCount, 4);
    // Every folder the run made goes, the year with its month; the folder
    // that existed before the run stays.
    EXPECT_FALSE(QFileInfo::exists(root.file("2026")));
    EXPECT_FALSE(QFileInfo::exists(root.file("Other")));
    EXPECT_TRUE(QFileInfo::exists(root.file("Documents")));
    EXPECT_EQ(snapshot(), before);
    // A complete undo deletes its journal, so the same run cannot be undone twice.
    EXPECT_FALSE(engine.loadJournal(journal.id));
}

// A by-date run makes Documents/<year>/<month> below a folder that was there
// before; undo takes back every folder it made and left empty, and keeps
// the one that now holds something else.
TEST_F(OrganizerEngineTest, UndoRemovesEveryFolderTheRunMadeThatIsEmptyAgain) {
    root.write("a.pdf", "a");
    root.write("b.pdf", "b");
    root.write("c.pdf", "c");
    QDir().mkpath(root.file("Documents"));
    const auto before = snapshot();
    OrganizerAction a = action("a.pdf", "Documents/2025/03 - March");
    OrganizerAction b = action("b.pdf", "Documents/2026/01 - January");
    OrganizerAction c = action("c.pdf", "Documents/2026/02 - February");
    const auto journal = engine.execute(plan({a, b, c}));
    ASSERT_EQ(journal.movedPairs.size(), 3);
    // Added after the run, so no journal pair names it. It must keep its month folder, and with it
    // Documents/2026, from being removed.
    root.write("Documents/2026/02 - February/added later.txt", "mine");

    const auto result = engine.undo(journal.id);
    // Completeness is about files put back; a folder that had to stay does not count against it.
    EXPECT_TRUE(result.isComplete());
    EXPECT_FALSE(QFileInfo::exists(root.file("Documents/2025")));
    EXPECT_FALSE(QFileInfo::exists(root.file("Documents/2026/01 - January")));
    EXPECT_TRUE(QFile::exists(root.file("Documents/2026/02 - February/added later.txt")));
    QFile::remove(root.file("Documents/2026/02 - February/added later.txt"));
    // The test clears the rest itself, deepest folder first, since rmdir takes only empty folders.
    // After that the snapshots can match.
    QDir().rmdir(root.file("Documents/2026/02 - February"));
    QDir().rmdir(root.file("Documents/2026"));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(OrganizerEngineTest, JournalFileRoundTripsByteExactly) {
    root.write("a.txt", "a");
    const auto journal = engine.execute(plan({action("a.txt", "Docs")}));
    QFile file(engine.historyFolder() + "/" + OrganizerJournalEntry::idText(journal.id) + ".json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("{\"id\":\"" + OrganizerJournalEntry::idText(journal.id).toUtf8() + "\",\"timestamp\":"));
    // Slashes are written escaped in the journal.
    EXPECT_TRUE(bytes.contains("\\/Docs\\/a.txt"));
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_EQ(OrganizerJournalEntry::idText(journal.id), OrganizerJournalEntry::idText(journal.id).toUpper());
    // Compact, keys in their order: the same bytes as one dump of the whole record.
    QByteArray plain = bytes;
    // The JSON library does not escape slashes when it dumps, so the escapes are taken out before
    // its output is compared byte for byte. The ordered variant keeps the keys in the order they
    // were read.
    plain.replace("\\/", "/");
    EXPECT_EQ(QByteArray::fromStdString(nlohmann::ordered_json::parse(plain.toStdString()).dump()), plain);
    const auto decoded = OrganizerJournalEntry::decode(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->encode(), bytes);
    EXPECT_NEAR(decoded->timestamp, OrganizerJournalEntry::now(), 60);
}

TEST_F(OrganizerEngineTest, FileTouchedAfterScanStopsBeforeAnythingMoves) {
    root.write("a.txt", "a");
    root.write("b.txt", "b");
    const auto planned = plan({action("a.txt", "Docs"), action("b.txt", "Docs")});
    const auto before = snapshot();
    const auto print = *OrganizerFileFingerprint::capture(root.file("b.txt"));
    // The fingerprints were captured with the plan above, so one nanosecond is enough to make
    // b.txt differ from its record; 999999999 wraps to 0.
    struct timespec times[2] = {{0, UTIME_OMIT}, {print.modifiedSeconds, (print.modifiedNanoseconds + 1) % 1000000000}};
    ::utimensat(AT_FDCWD, QFile::encodeName(root.file("b.txt")).constData(), times, 0);

    try {
        engine.execute(planned);
        FAIL() << "a touched file must stop the run";
    } catch (const OrganizerError& error) {
        EXPECT_EQ(error.domain(), OrganizerError::organizerDomain);
        EXPECT_EQ(error.code(), 3);
        EXPECT_EQ(error.message(),
                  QStringLiteral("The file \"b.txt\" changed or was replaced after scanning. Rescan before organizing."));
    }
    // a.txt comes first in the plan and is unchanged, so finding it still in place shows that the
    // files are checked before the first move.
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(engine.recentJournals().isEmpty());
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(OrganizerEngineTest, PassOneRefusals) {
    root.write("a.mp4", "a");
    root.write("b.mp4", "b");
    root.write("a.srt", "s");
    QDir().mkpath(root.file("Sub.app"));
    TempFolder outside;
    // Two targets worth tracing: "F/../../escape.mp4" steps out of F and then out of the root,
    // landing beside it. "Linked/../a2.mp4" reads like a file in the root, but the system follows
    // the link first, so ".." is the parent of the outside folder. Checking the text of a path is
    // therefore not enough.
    struct Case {
        const char* what;
        OrganizerPlan plan;
        QString domain;
        int code;
    } cases[] = {
        {"sidecar claimed twice", plan({action("a.mp4", "Footage", {"a.srt"}), action("b.mp4", "Footage", {"a.srt"})}),
         OrganizerError::organizerDomain, 4},
        {"missing source", plan({[&] { auto made = action("a.mp4", "F"); made.sourceURL = root.file("gone.mp4"); return made; }()}),
         OrganizerError::fileDomain, OrganizerError::fileNoSuchFile},
        {"protected package", plan({[&] { auto made = action("a.mp4", "F"); made.sourceURL = root.file("Sub.app"); return made; }()}),
         OrganizerError::organizerDomain, 2},
        // A plan read from outside may name paths beyond the organized folder.
        {"target outside the root",
         plan({[&] { auto made = action("a.mp4", "F"); made.targetURL = root.file("F/../../escape.mp4"); return made; }()}),
         OrganizerError::organizerDomain, 5},
        {"source outside the root",
         plan({[&] { auto made = action("a.mp4", "F"); made.sourceURL = outside.write("x.mp4", "x"); return made; }()}),
         OrganizerError::organizerDomain, 5},
        {"sidecar outside the root",
         plan({[&] { auto made = action("a.mp4", "F"); made.sidecarURLs = {outside.write("a.srt", "s")}; return made; }()}),
         OrganizerError::organizerDomain, 5},
        {"the root itself as target", plan({[&] { auto made = action("a.mp4", "F"); made.targetURL = root.path(); return made; }()}),
         OrganizerError::organizerDomain, 5},
        // The text of these paths lies inside; where they lead does not.
        {"target through a linked sub-folder",
         plan({[&] { auto made = action("a.mp4", "F"); made.targetURL = root.file("Linked/a.mp4"); return made; }()}),
         OrganizerError::organizerDomain, 5},
        {"target below a linked sub-folder, still to be made",
         plan({[&] { auto made = action("a.mp4", "F"); made.targetURL = root.file("Linked/New/a.mp4"); return made; }()}),
         OrganizerError::organizerDomain, 5},
        {"target through a link and back up",
         plan({[&] { auto made = action("a.mp4", "F"); made.targetURL = root.file("Linked/../a2.mp4"); return made; }()}),
         OrganizerError::organizerDomain, 5},
        {"source in a linked sub-folder",
         plan({[&] { auto made = action("a.mp4", "F"); made.sourceURL = root.file("Linked/x.mp4"); return made; }()}),
         OrganizerError::organizerDomain, 5},
    };
    outside.write("x.mp4", "x");
    // The link must exist before the loop, since the cases that go through it are resolved when
    // execute runs, and before the snapshot, so that it counts as part of the tree.
    ASSERT_EQ(::symlink(QFile::encodeName(outside.path()).constData(), QFile::encodeName(root.file("Linked")).constData()), 0);
    const auto before = snapshot();
    for (const Case& c : cases) {
        try {
            engine.execute(c.plan);
            // Does not end the test, so the remaining cases still run; the label tells which one
            // went through.
            ADD_FAILURE() << c.what;
        } catch (const OrganizerError& error) {
            EXPECT_EQ(error.domain(), c.domain) << c.what;
            EXPECT_EQ(error.code(), c.code) << c.what;
        }
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(engine.recentJournals().isEmpty());
    // The snapshot does not reach behind the link, so the outside folder is listed separately. A
    // moved file or a newly made folder would show up as a third entry.
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), (QStringList{"a.srt", "x.mp4"}));
}

TEST_F(OrganizerEngineTest, TargetCreatedAfterScanRollsBackAndIsUntouched) {
    root.write("a.txt", "a");
    root.write("b.txt", "b");
    root.write("c.txt", "c");
    const auto planned = plan({action("a.txt", "Docs"), action("b.txt", "Docs"), action("c.txt", "Docs")});
    // Appears after planning and clashes with the last action, so a.txt and b.txt have already
    // moved when the run fails.
    root.write("Docs/c.txt", "someone else's");
    const auto before = snapshot();

    try {
        engine.execute(planned);
        ADD_FAILURE() << "the run went through";
    } catch (const OrganizerError& error) {
        // Which file, where, and why, in the window's words.
        EXPECT_EQ(error.message(), QStringLiteral("“c.txt” couldn’t be moved to “Docs” because an item with the same "
                                                  "name is already in “Docs”."));
        EXPECT_EQ(error.domain(), OrganizerError::fileDomain);
        EXPECT_EQ(error.code(), OrganizerError::fileWriteFileExists);
        EXPECT_EQ(error.path(), root.file("c.txt"));
        // Zero means the rollback took back what had been moved, so there is nothing left to undo
        // and no journal remains.
        EXPECT_EQ(error.movesLeft(), 0);
    }
    EXPECT_EQ(snapshot(), before);
    QFile other(root.file("Docs/c.txt"));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), "someone else's");
    // Two forward moves and two moves back, latest first.
    ASSERT_EQ(posted.size(), 4);
    // The order is a forward, b forward, b back, a back, so index 2 is b's return, with the paths
    // swapped.
    EXPECT_EQ(posted[2], (QStringList{root.file("Docs/b.txt"), root.file("b.txt")}));
    EXPECT_TRUE(engine.recentJournals().isEmpty());
}

// A move that cannot be taken back (its old place was taken meanwhile)
// stays in the run's journal: the error counts it and the undo puts it back
// once the place is free again.
TEST_F(OrganizerEngineTest, MovesTheRollbackCannotTakeBackStayUndoable) {
    root.write("a.txt", "a");
    root.write("b.txt", "b");
    const auto planned = plan({action("a.txt", "Docs"), action("b.txt", "Docs")});
    // Blocks the second action, which forces a rollback of the first.
    root.write("Docs/b.txt", "someone else's");
    // Something new lands where a.txt was as soon as it has moved.
    ObserverToken occupier = center.addObserver(CoreNotifications::didMoveOrRenameFile,
                                                [this](const QString&, const NotificationCenter::Payload& payload) {
                                                    // The pair is the old path, then the new one.
                                                    // Testing the old path makes this fire on a.txt's
                                                    // forward move; a move back would start from
                                                    // Docs/a.txt. The notification has to arrive during
                                                    // the run, before the rollback tries to use the old
                                                    // place.
                                                    const QStringList pair = payload.value(CoreNotifications::objectKey).toStringList();
                                                    if (pair.value(0) == root.file("a.txt")) root.write("a.txt", "new");
                                                });
    // Stays -1 if execute does not throw, so the check after the catch also covers a run that
    // wrongly succeeds.
    int left = -1;
    try {
        engine.execute(planned);
    } catch (const OrganizerError& error) {
        left = error.movesLeft();
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("“b.txt” couldn’t be moved to “Docs”"))) << error.message().toStdString();
    }
    EXPECT_EQ(left, 1);
    occupier.reset();
    const auto journals = engine.recentJournals();
    ASSERT_EQ(journals.size(), 1);
    ASSERT_EQ(journals.front().movedPairs.size(), 1);
    // Just the move that is still in effect is kept; b.txt never moved and has no pair.
    EXPECT_EQ(journals.front().movedPairs.front().currentPath, root.file("Docs/a.txt"));

    ASSERT_TRUE(QFile::remove(root.file("a.txt")));
    const OrganizerUndoResult undone = engine.undo(journals.front().id);
    EXPECT_EQ(undone.restoredCount, 1);
    EXPECT_EQ(undone.failedCount, 0);
    QFile back(root.file("a.txt"));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    // The content tells the organized file, "a", from the one that had taken its place, "new".
    EXPECT_EQ(back.readAll(), "a");
}

// The system's refusals in plain words: which item, where, and why.
TEST(OrganizerErrorText, SaysWhichFileCouldNotMoveAndWhy) {
    const TempFolder dir;
    const QString from = dir.write(QStringLiteral("Downloads/report.pdf"), "pdf");
    const QString to = dir.file(QStringLiteral("Downloads/PDFs/report.pdf"));
    // This file is never written, while the other source exists. The same ENOENT must therefore
    // blame the source in one case and the target folder in the other, which the error can tell
    // only by looking at the disk.
    const QString gone = dir.file(QStringLiteral("Downloads/old.pdf"));
    const struct {
        int systemCode;
        QString source;
        int code;
        QString text;
    } cases[] = {
        {EACCES, from, OrganizerError::fileWriteNoPermission,
         "“report.pdf” couldn’t be moved to “PDFs” because you don’t have permission to change “PDFs”."},
        {EEXIST, from, OrganizerError::fileWriteFileExists,
         "“report.pdf” couldn’t be moved to “PDFs” because an item with the same name is already in “PDFs”."},
        {ENOSPC, from, OrganizerError::fileWriteOutOfSpace,
         "“report.pdf” couldn’t be moved to “PDFs” because the disk is full."},
        {EROFS, from, OrganizerError::fileWriteVolumeReadOnly,
         "“report.pdf” couldn’t be moved to “PDFs” because the disk is read-only."},
        {ENOENT, gone, OrganizerError::fileNoSuchFile, "“old.pdf” couldn’t be moved because it is no longer in “Downloads”."},
        {ENOENT, from, OrganizerError::fileNoSuchFile, "“report.pdf” couldn’t be moved to “PDFs” because that folder is gone."},
        {EIO, from, OrganizerError::fileWriteUnknown,
         "“report.pdf” couldn’t be moved to “PDFs” (" + SystemError::describe(EIO) + ")."},
    };
    for (const auto& c : cases) {
        // An error number without a wording of its own, here EIO, falls back to the system's
        // description in brackets and the unknown-write code.
        const OrganizerError error = OrganizerError::moveFailed(c.source, to, c.systemCode);
        EXPECT_EQ(error.message(), c.text) << c.systemCode;
        EXPECT_EQ(error.code(), c.code) << c.systemCode;
        EXPECT_EQ(error.path(), c.source);
        EXPECT_EQ(error.systemCode(), c.systemCode);
    }
    EXPECT_EQ(OrganizerError::folderNotCreated(dir.file(QStringLiteral("Downloads/PDFs")), ENOSPC).message(),
              QStringLiteral("The folder “PDFs” couldn’t be created in “Downloads” because the disk is full."));
}

TEST_F(OrganizerEngineTest, EmptyPlanSavesAnEmptyJournal) {
    const auto journal = engine.execute(plan({}));
    EXPECT_TRUE(journal.movedPairs.isEmpty());
    // A run without moves still leaves a journal. Its undo has nothing to restore, counts as
    // complete and removes the journal like any other.
    EXPECT_TRUE(engine.loadJournal(journal.id));
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_TRUE(engine.undo(journal.id).isComplete());
    EXPECT_FALSE(engine.loadJournal(journal.id));
}

TEST_F(OrganizerEngineTest, UndoMovesBackOnlyTheItemsTheRunMoved) {
    root.write("a.txt", "a");
    root.write("b.txt", "b");
    root.write("c.txt", "c");
    root.write("d.txt", "d");
    const auto journal = engine.execute(
        plan({action("a.txt", "Docs"), action("b.txt", "Docs"), action("c.txt", "Docs"), action("d.txt", "Docs")}));
    QFile::remove(root.file("Docs/a.txt"));             // moved away by the user
    root.write("b.txt", "new b");                       // original place taken
    // Removing and writing again gives a file that no longer matches the fingerprint kept for the
    // moved one, so undo must leave it where it is.
    QFile::remove(root.file("Docs/c.txt"));             // replaced by another file
    root.write("Docs/c.txt", "other c");
    // Drops the four notifications of the run, so the count below covers the undo alone.
    posted.clear();

    const auto result = engine.undo(journal.id);
    EXPECT_FALSE(result.isComplete());
    EXPECT_EQ(result.restoredPairs, (QList<OrganizerJournalEntry::MovedFilePair>{{root.file("d.txt"), root.file("Docs/d.txt")}}));
    // Undo works from the last move to the first: d.txt goes back, then c, b and a fail in that
    // order. One failure does not stop the rest.
    EXPECT_EQ(result.failureReasons,
              (QStringList{"Current file changed or was replaced after organizing: c.txt",
                           "Original path is already occupied: b.txt", "Current file no longer exists at a.txt"}));
    EXPECT_EQ(posted.size(), 1);
    QFile other(root.file("Docs/c.txt"));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), "other c");
    // The folder still holds the user's file, so it stays; the journal keeps
    // the three pairs for another try.
    EXPECT_TRUE(QFileInfo::exists(root.file("Docs")));
    // The pair that was restored is gone from the saved journal, so another undo deals just with
    // what is still out of place.
    EXPECT_EQ(engine.loadJournal(journal.id)->movedPairs, result.failedPairs);
}

TEST_F(OrganizerEngineTest, UndoStaysInsideTheRunsRootAndNeverRemovesOlderFolders) {
    TempFolder elsewhere;
    elsewhere.write("keep/victim.txt", "v");
    const QString hidden = root.write("Docs/.hidden", "h");
    root.write("x.txt", "x");
    OrganizerJournalEntry forged;
    forged.rootDirectoryPath = root.path();
    // The first pair would move a file in from outside the root, the second would move one out of
    // it. Neither has a fingerprint, so a mismatch there cannot be what refuses them.
    forged.movedPairs = {{root.file("y.txt"), elsewhere.file("keep/victim.txt"), std::nullopt, {}},
                         {root.file("../escape.txt"), root.file("x.txt"), std::nullopt, {}}};
    // No run has happened yet in this test, so the history folder is made by hand.
    QDir().mkpath(support.file("OrganizerHistory"));
    QFile journal(engine.historyFolder() + "/" + OrganizerJournalEntry::fileName(forged.id));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.write(forged.encode());
    journal.close();

    const auto result = engine.undo(forged.id);
    EXPECT_EQ(result.failedCount, 2);
    EXPECT_TRUE(QFile::exists(elsewhere.file("keep/victim.txt")));
    EXPECT_TRUE(QFile::exists(root.file("x.txt")));

    // A folder that existed before the run is never removed, even when the
    // undo leaves it empty.
    QFile::remove(hidden);
    root.write("z.txt", "z");
    const auto run = engine.execute(plan({action("z.txt", "Docs")}));
    EXPECT_TRUE(engine.undo(run.id).isComplete());
    EXPECT_TRUE(QFileInfo::exists(root.file("Docs")));
}

TEST_F(OrganizerEngineTest, HistorySkipsDamagedFilesAndMissingJournalsAre404) {
    root.write("a.txt", "a");
    const auto journal = engine.execute(plan({action("a.txt", "Docs")}));
    // This one is valid JSON but no journal, and its name has no id in it; the next has a proper
    // journal name but broken content. Neither may hide the good journal from the history.
    QFile junk(engine.historyFolder() + "/NOTES.JSON");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("{\"id\":\"x\"}");
    junk.close();
    QFile damaged(engine.historyFolder() + "/" + OrganizerJournalEntry::fileName(QUuid::createUuid()));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("{\"id\":");
    damaged.close();
    EXPECT_EQ(engine.recentJournals().size(), 1);
    EXPECT_EQ(engine.recentJournals().first().id, journal.id);
    try {
        // No journal has this new id, so undo must throw and not report an empty success.
        engine.undo(QUuid::createUuid());
        FAIL();
    } catch (const OrganizerError& error) {
        EXPECT_EQ(error.code(), 404);
        EXPECT_EQ(error.message(), QStringLiteral("Journal entry not found."));
    }
}

// A journal damaged on the disk is set aside, never lost: the history names
// it with the moves that can still be read, and undo puts those back.
TEST_F(OrganizerEngineTest, ADamagedJournalIsKeptAsideAndItsReadableMovesUndone) {
    root.write("a.txt", "a");
    root.write("b.txt", "b");
    root.write("c.txt", "c");
    const auto run = engine.execute(plan({action("a.txt", "Docs"), action("b.txt", "Docs"), action("c.txt", "Docs")}));
    const QString path = engine.historyFolder() + "/" + OrganizerJournalEntry::fileName(run.id);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Pairs are stored in the order of the moves, so the last one is c.txt's. Cutting 20 bytes
    // after its start passes the key, which with its brace takes 15, and ends inside the path: a
    // and b stay whole, c is lost.
    QByteArray bytes = file.readAll();
    file.close();
    // Cut short in the middle of the last pair.
    bytes.truncate(bytes.lastIndexOf("{\"originalPath\"") + 20);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    ASSERT_FALSE(engine.loadJournal(run.id));

    // This call does more than read: it renames the broken journal to the ".damaged" name, which
    // is why the original path is gone afterwards.
    const auto damaged = engine.damagedJournals();
    ASSERT_EQ(damaged.size(), 1);
    EXPECT_EQ(damaged[0].keptAt, path + ".damaged");
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(damaged[0].recovered.id, run.id);
    // Root and timestamp stand before the cut in the file, so they are recovered too. Undo needs
    // the root to judge which paths it may touch.
    EXPECT_EQ(damaged[0].recovered.rootDirectoryPath, run.rootDirectoryPath);
    EXPECT_EQ(damaged[0].recovered.timestamp, run.timestamp);
    ASSERT_EQ(damaged[0].recovered.movedPairs.size(), 2);
    EXPECT_EQ(damaged[0].recovered.movedPairs[0], run.movedPairs[0]);
    EXPECT_EQ(damaged[0].recovered.movedPairs[0].movedFingerprint, run.movedPairs[0].movedFingerprint);
    EXPECT_EQ(damaged[0].recovered.movedPairs[1], run.movedPairs[1]);
    // A second call must find the copy already set aside and report it again without renaming it
    // further.
    EXPECT_EQ(engine.damagedJournals().size(), 1);  // set aside once

    // The run's own id still works, although the journal now has another file name.
    const auto result = engine.undo(run.id);
    EXPECT_TRUE(result.isComplete());
    EXPECT_EQ(result.restoredCount, 2);
    EXPECT_TRUE(QFileInfo::exists(root.file("a.txt")) && QFileInfo::exists(root.file("b.txt")));
    EXPECT_TRUE(QFileInfo::exists(root.file("Docs/c.txt")));  // named nowhere readable
    EXPECT_TRUE(engine.damagedJournals().isEmpty());

    // Nothing readable at all: the copy stays and undo says so.
    const QUuid lost = QUuid::createUuid();
    // damagedJournals is not called for this file, so undo itself has to notice the damage and set
    // the copy aside.
    QFile garbage(engine.historyFolder() + "/" + OrganizerJournalEntry::fileName(lost));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("\x01\x02 not a journal");
    garbage.close();
    try {
        engine.undo(lost);
        ADD_FAILURE() << "undo of an unreadable journal succeeded";
    } catch (const OrganizerError& error) {
        // The code is the same as for an id that was never known; the message is what tells the
        // two apart.
        EXPECT_EQ(error.code(), 404);
        EXPECT_TRUE(error.message().contains("damaged")) << error.message().toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(garbage.fileName() + ".damaged"));
}

} // namespace

TEST_F(OrganizerEngineTest, RelativeLinksKeepTheirTargetThroughRunAndUndo) {
    root.write("notes/real.txt", "real");
    // The link is relative to its own folder. Moved as it stands, it would point to
    // Docs/notes/real.txt, which does not exist, so the run has to adjust it and undo has to bring
    // the old meaning back.
    ASSERT_EQ(::symlink("notes/real.txt", QFile::encodeName(root.file("link.txt")).constData()), 0);
    // A link whose target is missing must be moved as an item in its own right and not be taken
    // for a missing source.
    ASSERT_EQ(::symlink("nowhere.txt", QFile::encodeName(root.file("dangling.txt")).constData()), 0);
    const auto before = snapshot();
    const auto journal = engine.execute(plan({action("link.txt", "Docs"), action("dangling.txt", "Docs")}));
    // The moved link still reads the same file.
    QFile moved(root.file("Docs/link.txt"));
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), "real");
    const auto result = engine.undo(journal.id);
    EXPECT_TRUE(result.isComplete()) << result.failureReasons.join('\n').toStdString();
    EXPECT_EQ(QFileInfo(root.file("link.txt")).symLinkTarget(), root.file("notes/real.txt"));
    EXPECT_TRUE(QFileInfo(root.file("dangling.txt")).isSymLink());
    EXPECT_EQ(snapshot(), before);
}

// A killed undo leaves the journal as it was, with some files already back;
// the next undo finishes the rest, counts those as back and clears the run.
TEST_F(OrganizerEngineTest, AnUndoStoppedHalfWayIsFinishedByTheNextOne) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        root.write(name, name);
    const auto before = snapshot();
    const auto journal = engine.execute(plan({action("a.txt", "Docs"), action("b.txt", "Docs"), action("c.txt", "Docs")}));
    // The first undo got two files back, then died (with a journal temporary).
    ASSERT_TRUE(QFile::rename(root.file("Docs/c.txt"), root.file("c.txt")));
    ASSERT_TRUE(QFile::rename(root.file("Docs/b.txt"), root.file("b.txt")));
    const QString stale = engine.historyFolder() + "/." + OrganizerJournalEntry::fileName(journal.id) + ".Ab12Cd";
    const QString fresh = engine.historyFolder() + "/." + OrganizerJournalEntry::fileName(journal.id) + ".Ef34Gh";
    for (const QString& path : {stale, fresh}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"id\":");
    }
    // Two temporaries differ just in age. The old time marks the first as abandoned, while the
    // second keeps its current time.
    const struct timespec old[2] = {{1600000000, 0}, {1600000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(stale).constData(), old, 0), 0);

    // Constructing an engine is what clears the abandoned temporary; nothing else is called before
    // the check.
    SmartOrganizerEngine restarted{support.path(), safeSpec, center};
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo::exists(fresh));  // may be another process's write in progress
    const auto result = restarted.undo(journal.id);
    EXPECT_TRUE(result.isComplete()) << result.failureReasons.join('\n').toStdString();
    // One file is moved now and two are found at home. They count as restored, not as failures for
    // having left Docs, so the journal can be removed.
    EXPECT_EQ(result.restoredCount, 3);
    EXPECT_FALSE(restarted.loadJournal(journal.id));
    EXPECT_TRUE(restarted.recentJournals().isEmpty());
    QFile::remove(fresh);
    EXPECT_EQ(snapshot(), before);
}

// A run killed at any moment (SIGKILL, no chance to clean up) leaves every
// move it made in its journal, and undo puts all of them back: the tree is
// as it was. The run goes on in a child process; the kill comes at a random
// move, while the child goes on to the next one.
TEST_F(OrganizerEngineTest, ARunKilledAtAnyMomentLeavesEveryMoveUndoable) {
    constexpr int files = 160;
    std::srand(unsigned(::getpid()));
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        QList<OrganizerAction> actions;
        for (int i = 0; i < files; ++i) {
            const QString name = QStringLiteral("file-%1.txt").arg(i);
            root.write(name, QByteArray::number(i));
            // The files are spread over four folders, "Category 0" to "Category 3", so a kill can
            // also fall around the making of a folder.
            actions.append(action(name, QStringLiteral("Category %1").arg(i % 4)));
        }
        const auto before = snapshot();
        const OrganizerPlan planned = plan(actions);
        int progress[2];
        // The pipe carries one byte for each move the child reports, which lets the parent count
        // progress without looking at the files.
        ASSERT_EQ(::pipe(progress), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(progress[0]);
            // The child must leave through _exit on both paths. Returning would run the fixture's
            // destructors and the rest of the tests in a second process, on the folders the parent
            // is still using.
            try {
                engine.execute(planned, [&](const QString&, const QString&) {
                    const char moved = 'm';
                    (void)!::write(progress[1], &moved, 1);
                });
            } catch (...) {
                ::_exit(3);
            }
            ::_exit(0);
        }
        ::close(progress[1]);
        // Killed once it has told of a random number of moves.
        const int killAfter = 1 + std::rand() % (files - 2);
        char byte;
        // The parent has closed its own write end, so read returns 0 once the child is gone. An
        // early end thus stops the loop short, and the check below reports it instead of hanging.
        int told = 0;
        while (told < killAfter && ::read(progress[0], &byte, 1) == 1) ++told;
        ::kill(child, SIGKILL);
        // The child must be reaped before the journal is read, or it might still be moving files.
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(progress[0]);
        ASSERT_EQ(told, killAfter) << "the run ended before the kill";

        // Every file away from its place is in the journal, at its new place.
        const auto journals = engine.recentJournals();
        ASSERT_EQ(journals.size(), 1);
        // Old and new path are joined into one key, so a pair with the right source but a wrong
        // target does not match.
        QSet<QString> journaled;
        for (const auto& pair : journals.front().movedPairs) journaled.insert(pair.originalPath + u'>' + pair.currentPath);
        int away = 0;
        // Checked in one direction: a moved file must be in the journal. The reverse is not asked,
        // since a kill may fall between noting a move and making it.
        for (const OrganizerAction& one : actions) {
            if (QFile::exists(one.sourceURL)) continue;
            ++away;
            EXPECT_TRUE(journaled.contains(one.sourceURL + u'>' + one.targetURL))
                << one.sourceURL.toStdString() << " moved but not in the journal";
        }
        // More files than were counted may be away, because the child keeps moving until the
        // signal takes effect.
        EXPECT_GE(away, killAfter);
        const OrganizerUndoResult undone = engine.undo(journals.front().id);
        // A pair whose file never left its place must count as back here, not as a failure.
        EXPECT_EQ(undone.failedCount, 0);
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(engine.recentJournals().isEmpty());
        // The next round writes the same names again and starts from a root without them.
        for (int i = 0; i < files; ++i) QFile::remove(root.file(QStringLiteral("file-%1.txt").arg(i)));
    }
}
